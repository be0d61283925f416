// ObjJsonReader.cpp - the recursive-descent reader of JSON data into script values.
//
// The reader builds each container completely in a local value and hands it to the caller only
// when the whole text has been read, so a refused text leaves the target untouched.
#include "script/engine/objects/ObjJsonReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/text/Unicode.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

class CJsonTextReader {
public:
  CJsonTextReader(const char* text, size_t length, IJsonObjectMaker* maker)
      : m_text(text), m_length(length), m_maker(maker) {}

  bool ReadDocument(OBVal& out) {
    SkipBlanks();
    if (!ReadValue(out, 0)) return false;
    SkipBlanks();
    if (m_position != m_length) return Fail("text after the value");
    return true;
  }

  const CLunexString& GetError() const { return m_error; }

private:
  bool Fail(const char* reason) {
    if (m_error.empty()) {
      m_error = reason;
      m_error += " at offset ";
      m_error += std::to_string(m_position);
    }
    return false;
  }

  void SkipBlanks() {
    while (m_position < m_length) {
      const char ch = m_text[m_position];
      if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') break;
      ++m_position;
    }
  }

  bool Peek(char& ch) const {
    if (m_position >= m_length) return false;
    ch = m_text[m_position];
    return true;
  }

  bool Word(const char* word) {
    size_t n = 0;
    while (word[n] != '\0') ++n;
    if (m_length - m_position < n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (m_text[m_position + i] != word[i]) return false;
    }
    // A word must end here: "trueish" is not true.
    if (m_position + n < m_length) {
      const unsigned char next = static_cast<unsigned char>(m_text[m_position + n]);
      if (std::isalnum(next) != 0 || next == '_' || next == '$') return false;
    }
    m_position += n;
    return true;
  }

  bool ReadValue(OBVal& out, int depth) {
    char ch = 0;
    if (!Peek(ch)) return Fail("value expected");
    switch (ch) {
      case '{':
        return ReadObject(out, depth + 1);
      case '[':
        return ReadArray(out, depth + 1);
      case '"': {
        CLunexString text;
        if (!ReadString(text)) return false;
        out.SetString(text);
        return true;
      }
      default:
        break;
    }
    if (Word("true")) {
      out.SetBool(true);
      return true;
    }
    if (Word("false")) {
      out.SetBool(false);
      return true;
    }
    if (Word("null")) {
      out = GetNull();
      return true;
    }
    if (Word("NaN")) {
      out.SetDouble(std::numeric_limits<double>::quiet_NaN());
      return true;
    }
    if (Word("Infinity")) {
      out.SetDouble(std::numeric_limits<double>::infinity());
      return true;
    }
    if (ch == '-' || (ch >= '0' && ch <= '9')) return ReadNumber(out);
    return Fail("not a JSON value");
  }

  bool ReadNumber(OBVal& out) {
    const size_t start = m_position;
    size_t p = m_position;
    if (p < m_length && m_text[p] == '-') {
      ++p;
      if (m_length - p >= 8 && std::string_view(m_text + p, 8) == "Infinity") {
        m_position = p;
        if (!Word("Infinity")) return Fail("bad number");
        out.SetDouble(-std::numeric_limits<double>::infinity());
        return true;
      }
    }
    const auto digits = [&](size_t& q) {
      const size_t first = q;
      while (q < m_length && m_text[q] >= '0' && m_text[q] <= '9') ++q;
      return q > first;
    };
    if (!digits(p)) {
      m_position = p;
      return Fail("digit expected");
    }
    if (p < m_length && m_text[p] == '.') {
      ++p;
      if (!digits(p)) {
        m_position = p;
        return Fail("digit expected after the point");
      }
    }
    if (p < m_length && (m_text[p] == 'e' || m_text[p] == 'E')) {
      ++p;
      if (p < m_length && (m_text[p] == '+' || m_text[p] == '-')) ++p;
      if (!digits(p)) {
        m_position = p;
        return Fail("digit expected in the exponent");
      }
    }
    double value = 0.0;
    const auto [end, status] = std::from_chars(m_text + start, m_text + p, value);
    if (end != m_text + p) {
      m_position = start;
      return Fail("bad number");
    }
    // from_chars reports out-of-range magnitudes; they read as the infinity or zero they are.
    if (status == std::errc::result_out_of_range) {
      value = m_text[start] == '-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
      const std::string_view digitsText(m_text + start, p - start);
      const size_t exponent = digitsText.find_first_of("eE");
      if (exponent != std::string_view::npos && exponent + 1 < digitsText.size() &&
          digitsText[exponent + 1] == '-') {
        value = m_text[start] == '-' ? -0.0 : 0.0;
      }
    }
    m_position = p;
    int asInt = 0;
    if (OBVal::DoubleToIntExact(value, asInt) && !(value == 0.0 && std::signbit(value))) {
      out.SetInt(asInt);
    } else {
      out.SetDouble(value);
    }
    return true;
  }

  bool ReadHex4(uint32_t& code) {
    if (m_length - m_position < 4) return Fail("four hexadecimal digits expected");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char ch = m_text[m_position + i];
      int digit = 0;
      if (ch >= '0' && ch <= '9') {
        digit = ch - '0';
      } else if (ch >= 'a' && ch <= 'f') {
        digit = ch - 'a' + 10;
      } else if (ch >= 'A' && ch <= 'F') {
        digit = ch - 'A' + 10;
      } else {
        return Fail("hexadecimal digit expected");
      }
      code = code * 16 + static_cast<uint32_t>(digit);
    }
    m_position += 4;
    return true;
  }

  bool ReadString(CLunexString& text) {
    ++m_position;  // the opening quote
    while (m_position < m_length) {
      const char ch = m_text[m_position++];
      if (ch == '"') return true;
      if (ch != '\\') {
        text += ch;
        continue;
      }
      if (m_position >= m_length) break;
      const char escape = m_text[m_position++];
      switch (escape) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case '/': text += '/'; break;
        case 'b': text += '\b'; break;
        case 'f': text += '\f'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'u': {
          // A surrogate stands only in a pair: alone it has no UTF-8 form.
          uint32_t code = 0;
          if (!ReadHex4(code)) return false;
          if (IsLowSurrogate(code)) return Fail("a low surrogate without a high one");
          if (IsHighSurrogate(code)) {
            if (m_length - m_position < 2 || m_text[m_position] != '\\' || m_text[m_position + 1] != 'u') {
              return Fail("a high surrogate without a low one");
            }
            m_position += 2;
            uint32_t low = 0;
            if (!ReadHex4(low)) return false;
            if (!IsLowSurrogate(low)) return Fail("a high surrogate without a low one");
            code = CombineSurrogates(code, low);
          }
          AppendCodePointUtf8(text, code);
          break;
        }
        default:
          --m_position;
          return Fail("unknown escape in a string");
      }
    }
    return Fail("string not closed");
  }

  bool ReadObject(OBVal& out, int depth) {
    if (depth > kMaxJsonDepth) return Fail("nesting too deep");
    ++m_position;  // '{'
    OBVal object;
    if (m_maker != nullptr) {
      m_maker->MakeObject(object);
    } else {
      object.MakeObject(InternKey("Object"));
    }
    CLunexString className;
    bool hasClass = false;
    SkipBlanks();
    char ch = 0;
    if (Peek(ch) && ch == '}') {
      ++m_position;
      out = std::move(object);
      return true;
    }
    while (true) {
      SkipBlanks();
      if (!Peek(ch) || ch != '"') return Fail("member name expected");
      CLunexString name;
      if (!ReadString(name)) return false;
      SkipBlanks();
      if (!Peek(ch) || ch != ':') return Fail("':' expected");
      ++m_position;
      SkipBlanks();
      OBVal member;
      if (!ReadValue(member, depth)) return false;
      if (name == "__stored_object_type") {
        className = member.GetString();
        hasClass = true;
      } else if (name != "__stored_object_protoype") {
        const int32_t key = OBVal(name).ToKey(object.GetObject());
        object.GetObject()->Insert(key, new OBVal(std::move(member)), Symt::kTakeOver);
      }
      SkipBlanks();
      if (!Peek(ch)) return Fail("'}' expected");
      ++m_position;
      if (ch == '}') break;
      if (ch != ',') {
        --m_position;
        return Fail("',' or '}' expected");
      }
    }
    // An unknown class leaves the plain object, which the reader keeps.
    if (hasClass && m_maker != nullptr) (void)m_maker->ApplyClass(object, className);
    out = std::move(object);
    return true;
  }

  bool ReadArray(OBVal& out, int depth) {
    if (depth > kMaxJsonDepth) return Fail("nesting too deep");
    ++m_position;  // '['
    OBVal array;
    if (m_maker != nullptr) {
      m_maker->MakeArray(array);
    } else {
      array.MakeObject(InternKey("Array"));
    }
    SkipBlanks();
    char ch = 0;
    if (Peek(ch) && ch == ']') {
      ++m_position;
      out = std::move(array);
      return true;
    }
    int32_t index = 0;
    while (true) {
      SkipBlanks();
      OBVal element;
      if (!ReadValue(element, depth)) return false;
      if (array.GetObject()->Insert(index, new OBVal(std::move(element)), Symt::kTakeOver) == nullptr) return Fail("array too long");
      ++index;
      SkipBlanks();
      if (!Peek(ch)) return Fail("']' expected");
      ++m_position;
      if (ch == ']') break;
      if (ch != ',') {
        --m_position;
        return Fail("',' or ']' expected");
      }
    }
    out = std::move(array);
    return true;
  }

  const char* m_text;
  size_t m_length;
  size_t m_position = 0;
  IJsonObjectMaker* m_maker;
  CLunexString m_error;
};

}  // namespace

bool ReadJsonText(const char* text, size_t length, OBVal& out, IJsonObjectMaker* maker, CLunexString* error) {
  if (text == nullptr) {
    if (error != nullptr) *error = "no text";
    return false;
  }
  CJsonTextReader reader(text, length, maker);
  OBVal result;
  if (!reader.ReadDocument(result)) {
    if (error != nullptr) *error = reader.GetError();
    return false;
  }
  out = std::move(result);
  return true;
}

bool LooksLikeJsonContainer(const CLunexString& text) {
  size_t end = text.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0) --end;
  if (end < 3) return false;
  return (text[0] == '{' && text[end - 1] == '}') || (text[0] == '[' && text[end - 1] == ']');
}

}  // namespace QNB
