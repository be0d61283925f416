// FormDecoding.cpp - URL and hexadecimal decoding and the URL-encoded form parsers.
#include "foundation/web/FormDecoding.h"

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/log/QNLogTrace.h"
#include "foundation/web/Multipart.h"
#include "platform/text/AsciiText.h"

namespace {

// The value of a hexadecimal digit of either case, -1 for any other byte.
int FormHexDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The byte of the two hexadecimal digits at text[pos], text[pos + 1]; -1 when either is none.
// The caller makes sure both positions lie inside the text.
int FormHexPairValue(const CLunexString& text, size_t pos) {
  const int high = FormHexDigitValue(text[pos]);
  const int low = FormHexDigitValue(text[pos + 1]);
  // "4A" gives 4 * 16 + 10 = 74. Failure is -1 and not 0, because "00" is a valid pair for the
  // zero byte.
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A body of exactly the limit still passes. Both parsers call this before they touch the map, so a
// refused body stores nothing; parser is only the name for the log line.
bool FormBodyWithinLimit(const CLunexString& body, const char* parser) {
  if (body.size() <= kMaxFormBodySize) return true;
  QNLogTrace::GetInstance().Printf("[%s: body of %zu bytes refused, the limit is %zu]\n", parser, body.size(),
                                   kMaxFormBodySize);
  return false;
}

void FormLogFieldLimit(const char* parser) {
  QNLogTrace::GetInstance().Printf("[%s: more than %zu fields, the rest of the body is ignored]\n", parser,
                                   kMaxFormFields);
}

// Stores one element of a "[]" array under the next index (see ParseUrlEncodedForm). False when
// the counter holds no usable index.
bool FormStoreArrayElement(const CLunexString& base, const CLunexString& value, CFormValueMap& values) {
  const CLunexString counterKey = base + "_COUNT";
  auto counter = values.find(counterKey);
  if (counter == values.end()) {
    // The counter holds the last index in use, not the number of elements: after three elements it
    // reads "2".
    values.insert_or_assign(counterKey, CLunexString("0"));
    values.insert_or_assign(base + "[0]", value);
    return true;
  }
  // The counter may have come in as a field of its own; only an index that the next element
  // can follow within the field limit is taken.
  const CLunexString& text = counter->second;
  size_t index = 0;
  // For an unsigned target from_chars takes neither a sign nor leading blanks, and the end test
  // below refuses trailing characters, so "-1", " 3" and "3x" all drop the element.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
      index + 1 >= kMaxFormFields) {
    QNLogTrace::GetInstance().Printf("[ParseUrlEncodedForm: counter %s holds no index, element dropped]\n",
                                     counterKey.c_str());
    return false;
  }
  // A counter of "2" becomes "3" and the value goes under base + "[3]". An entry already stored
  // under that key is overwritten, unlike a plain field.
  const CLunexString next = std::to_string(index + 1);
  counter->second = next;
  values.insert_or_assign(base + "[" + next + "]", value);
  return true;
}

}  // namespace

CLunexString UrlDecode(const CLunexString& text, bool plusIsBlank, bool keepCutEscape) {
  CLunexString out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char ch = text[pos];
    if (ch == '%') {
      // An escape cut off by the end.
      if (text.size() - pos < 3) {
        // For "a%4" the result is "a%4" when the cut escape is kept and "a" when it is not.
        if (!keepCutEscape) break;
        out.append(text, pos, CLunexString::npos);
        break;
      }
      const int byte = FormHexPairValue(text, pos + 1);
      // When the two characters are no hexadecimal digits, only the "%" is copied below and the
      // scan goes on right behind it: "%zz" stays as it is, and "%%41" gives "%A".
      if (byte >= 0) {
        // A decoded byte is not examined again, so "%2541" gives "%41" and not "A".
        out += static_cast<char>(byte);
        pos += 2;
        continue;
      }
    } else if (ch == '+' && plusIsBlank) {
      out += ' ';
      continue;
    }
    out += ch;
  }
  return out;
}

// Decodes in one pass, with out pointing at the name until the first "=" and at the value after
// it. Without "=" the value stays empty. Both outputs are cleared first, so piece must not be the
// same object as either.
void DecodePercentPair(const CLunexString& piece, CLunexString& name, CLunexString& value, bool plusIsBlank) {
  name.clear();
  value.clear();
  CLunexString* out = &name;
  for (size_t pos = 0; pos < piece.size(); ++pos) {
    const char ch = piece[pos];
    // The test sees the raw byte, so an encoded "%3D" stays part of the name. Later "=" signs are
    // data: "a=b=c" gives "a" and "b=c".
    if (ch == '=' && out == &name) {
      out = &value;
      continue;
    }
    if (ch == '%') {
      // What was decoded so far is kept; only the cut escape is dropped.
      if (piece.size() - pos < 3) return;  // an escape cut off by the end
      const int byte = FormHexPairValue(piece, pos + 1);
      if (byte >= 0) {
        *out += static_cast<char>(byte);
        pos += 2;
        continue;
      }
    } else if (ch == '+' && plusIsBlank) {
      *out += ' ';
      continue;
    }
    *out += ch;
  }
}

// Here each byte is written as two hexadecimal digits without "%", and only the first "=" stands
// for itself: "6162=31" gives "ab" and "1". Decoding stops at a lone last digit or an invalid pair
// and keeps what came before.
void DecodeHexPair(const CLunexString& piece, CLunexString& name, CLunexString& value) {
  name.clear();
  value.clear();
  CLunexString* out = &name;
  size_t pos = 0;
  while (pos < piece.size()) {
    if (piece[pos] == '=' && out == &name) {
      out = &value;
      ++pos;
      continue;
    }
    if (piece.size() - pos < 2) return;
    const int byte = FormHexPairValue(piece, pos);
    if (byte < 0) return;
    *out += static_cast<char>(byte);
    pos += 2;
  }
}

bool ParseUrlEncodedForm(const CLunexString& body, CFormValueMap& values) {
  if (!FormBodyWithinLimit(body, "ParseUrlEncodedForm")) return false;
  bool complete = true;
  size_t fields = 0;
  size_t start = 0;
  CLunexString name;
  CLunexString value;
  // At start equal to the size, find returns npos and the piece is empty, so a closing "&" adds no
  // field. The step to end + 1 then ends the loop.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    if (end > start) {
      // Empty pieces between separators are not counted. Fields stored before the limit was passed
      // stay in the map although the result is false.
      if (++fields > kMaxFormFields) {
        FormLogFieldLimit("ParseUrlEncodedForm");
        return false;
      }
      DecodeHexPair(body.substr(start, end - start), name, value);
      // The suffix is looked for in the decoded name, so in the body it arrives as "5B5D".
      if (name.size() >= 2 && name.compare(name.size() - 2, 2, "[]") == 0) {
        // A dropped element makes the result false, but the remaining fields are still read.
        if (!FormStoreArrayElement(name.Left(name.GetLength() - 2), value, values)) complete = false;
      } else {
        // Does not overwrite: for a repeated name, or one already in the map on entry, the earlier
        // value stays.
        values.emplace(name, value);
      }
    }
    start = end + 1;
  }
  return complete;
}

bool ParseFormData(const CLunexString& body, CFormValueMap& values, bool plusIsBlank) {
  if (!FormBodyWithinLimit(body, "ParseFormData")) return false;
  // A URL-encoded body may begin with "--" too, so the first "=" decides. In "--a=b" it comes
  // without a blank line, and the body is read as plain fields; an "=" ahead of the blank line, as
  // in part headers, means multipart.
  if (body.size() >= 3 && body.compare(0, 2, "--") == 0) {
    const size_t equals = body.find('=');
    const size_t blankLine = body.find("\r\n\r\n");
    if (equals == std::string::npos || (blankLine != std::string::npos && equals < blankLine))
      return ParseMultipartForm(body, values);
  }
  size_t fields = 0;
  size_t start = 0;
  CLunexString name;
  CLunexString value;
  while (start <= body.size()) {
    // An "&" followed by "#" starts a numeric character reference and does not separate fields:
    // "a=&#228;&b=1" gives "a" with "&#228;" and "b" with "1".
    size_t end = body.find('&', start);
    while (end != std::string::npos && end + 1 < body.size() && body[end + 1] == '#')
      end = body.find('&', end + 1);
    if (end == std::string::npos) end = body.size();
    if (end > start) {
      if (++fields > kMaxFormFields) {
        FormLogFieldLimit("ParseFormData");
        return false;
      }
      DecodePercentPair(body.substr(start, end - start), name, value, plusIsBlank);
      // The first value of a repeated name wins, as in ParseUrlEncodedForm, but a name ending in
      // "[]" gets no special treatment here.
      values.emplace(name, value);
    }
    start = end + 1;
  }
  return true;
}

bool IsFormUrlEncodedType(const CLunexString& contentType) {
  std::string_view type(contentType);
  // Drops parameters such as "; charset=UTF-8"; without a ";" the whole text is kept.
  type = type.substr(0, type.find(';'));
  const size_t first = type.find_first_not_of(" \t");
  // An empty or blank type must leave here, since substr throws for a start of npos.
  if (first == std::string_view::npos) return false;
  type = type.substr(first, type.find_last_not_of(" \t") - first + 1);
  return EqualsNoCaseAscii(type, "application/x-www-form-urlencoded");
}
