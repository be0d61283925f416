// JsonToStore.cpp - the data-only JSON reader of the value store.
//
// One recursive-descent parser runs twice over the text: first it only checks the syntax, then it
// builds the sub-tree, which is stored in one step. So a text with an error anywhere writes
// nothing and names of a refused text are never entered in the key-name table.
#include "catalogue/store/JsonToStore.h"

#include <locale.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/text/Unicode.h"

namespace {

std::atomic<size_t> g_jsonNewNameLimit{kDefaultJsonNewNameLimit};

class CJsonStoreReader {
public:
  CJsonStoreReader(std::string_view text, bool build) : m_text(text), m_build(build) {}

  // The top-level object or array (null while only checking); false on any error.
  bool ReadDocument(std::unique_ptr<IQNGeneralValue>& root) {
    SkipSpace();
    if (m_pos >= m_text.size() || (m_text[m_pos] != '{' && m_text[m_pos] != '[')) {
      return Fail("the text is no object or array");
    }
    if (!ReadValue(root, 0)) return false;
    SkipSpace();
    if (m_pos != m_text.size()) return Fail("text after the end of the value");
    return true;
  }

  size_t GetErrorPosition() const { return m_pos; }
  const char* GetError() const { return m_error; }

private:
  bool Fail(const char* error) {
    if (m_error == nullptr) m_error = error;
    return false;
  }

  void SkipSpace() {
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++m_pos;
    }
  }

  bool ReadLiteral(std::string_view literal) {
    if (m_text.substr(m_pos, literal.size()) != literal) return Fail("unknown word");
    m_pos += literal.size();
    return true;
  }

  bool ReadValue(std::unique_ptr<IQNGeneralValue>& out, int depth) {
    SkipSpace();
    if (m_pos >= m_text.size()) return Fail("unexpected end of the text");
    switch (m_text[m_pos]) {
      case '{':
        return ReadObject(out, depth + 1);
      case '[':
        return ReadArray(out, depth + 1);
      case '"': {
        std::string text;
        if (!ReadString(text)) return false;
        if (m_build) out = std::make_unique<CQNSTextValue>(text);
        return true;
      }
      case 't':
        if (!ReadLiteral("true")) return false;
        if (m_build) out = std::make_unique<CQNSBoolValue>(true);
        return true;
      case 'f':
        if (!ReadLiteral("false")) return false;
        if (m_build) out = std::make_unique<CQNSBoolValue>(false);
        return true;
      case 'n':
        if (!ReadLiteral("null")) return false;
        if (m_build) out = std::make_unique<CQNSTextValue>();
        return true;
      default:
        return ReadNumber(out);
    }
  }

  bool EnterNesting(int depth) {
    if (depth > kMaxJsonNestingDepth) return Fail("objects and arrays nested too deep");
    ++m_pos;
    return true;
  }

  bool ReadObject(std::unique_ptr<IQNGeneralValue>& out, int depth) {
    if (!EnterNesting(depth)) return false;
    std::unique_ptr<CQNSNodeValue> node = m_build ? std::make_unique<CQNSNodeValue>() : nullptr;
    SkipSpace();
    if (m_pos < m_text.size() && m_text[m_pos] == '}') {
      ++m_pos;
      out = std::move(node);
      return true;
    }
    for (;;) {
      SkipSpace();
      if (m_pos >= m_text.size() || m_text[m_pos] != '"') return Fail("a member name was expected");
      std::string name;
      if (!ReadString(name, true)) return false;
      if (!CountNewName(name)) return false;
      SkipSpace();
      if (m_pos >= m_text.size() || m_text[m_pos] != ':') return Fail("':' was expected");
      ++m_pos;
      std::unique_ptr<IQNGeneralValue> member;
      if (!ReadValue(member, depth)) return false;
      if (m_build) node->Map().SetChild(QNStringtable::Instance().GetKey(name), std::move(member));
      SkipSpace();
      if (m_pos < m_text.size() && m_text[m_pos] == ',') {
        ++m_pos;
        continue;
      }
      if (m_pos < m_text.size() && m_text[m_pos] == '}') {
        ++m_pos;
        out = std::move(node);
        return true;
      }
      return Fail("',' or '}' was expected");
    }
  }

  // The check pass counts the names the table does not know yet; the build pass interns them.
  bool CountNewName(const std::string& name) {
    if (m_build || m_newNames.count(name) != 0) return true;
    QNStringtable& table = QNStringtable::Instance();
    if (table.GetName(table.FindKey(name)) == name) return true;
    if (m_newNames.size() >= m_newNameLimit) return Fail("more new member names than the limit");
    m_newNames.insert(name);
    return true;
  }

  bool ReadArray(std::unique_ptr<IQNGeneralValue>& out, int depth) {
    if (!EnterNesting(depth)) return false;
    std::unique_ptr<CQNSNodeValue> node = m_build ? std::make_unique<CQNSNodeValue>() : nullptr;
    SkipSpace();
    if (m_pos < m_text.size() && m_text[m_pos] == ']') {
      ++m_pos;
      out = std::move(node);
      return true;
    }
    // The size bound keeps the element count far below the largest index.
    int32_t index = 0;
    for (;;) {
      std::unique_ptr<IQNGeneralValue> element;
      if (!ReadValue(element, depth)) return false;
      if (m_build) node->Map().SetChild(index, std::move(element));
      ++index;
      SkipSpace();
      if (m_pos < m_text.size() && m_text[m_pos] == ',') {
        ++m_pos;
        continue;
      }
      if (m_pos < m_text.size() && m_text[m_pos] == ']') {
        ++m_pos;
        out = std::move(node);
        return true;
      }
      return Fail("',' or ']' was expected");
    }
  }

  bool ReadHexQuad(uint32_t& value) {
    if (m_text.size() - m_pos < 4) return Fail("a \\u escape needs four hex digits");
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = m_text[m_pos++];
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return Fail("a \\u escape needs four hex digits");
      }
    }
    return true;
  }

  // A string token (the opening '"' at m_pos); its text is kept while building, and always with
  // keep (member names, which the check pass counts).
  bool ReadString(std::string& out, bool keep = false) {
    const bool build = m_build || keep;
    ++m_pos;
    for (;;) {
      if (m_pos >= m_text.size()) return Fail("unterminated string");
      const char c = m_text[m_pos];
      if (c == '"') {
        ++m_pos;
        return true;
      }
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        if (build) out += c;
        ++m_pos;
        continue;
      }
      if (++m_pos >= m_text.size()) return Fail("unterminated string");
      const char escape = m_text[m_pos++];
      char plain = 0;
      switch (escape) {
        case '"':
          plain = '"';
          break;
        case '\\':
          plain = '\\';
          break;
        case '/':
          plain = '/';
          break;
        case 'b':
          plain = '\b';
          break;
        case 'f':
          plain = '\f';
          break;
        case 'n':
          plain = '\n';
          break;
        case 'r':
          plain = '\r';
          break;
        case 't':
          plain = '\t';
          break;
        case 'u': {
          uint32_t code = 0;
          if (!ReadHexQuad(code)) return false;
          if (IsLowSurrogate(code)) return Fail("a low surrogate without a high one");
          if (IsHighSurrogate(code)) {
            uint32_t low = 0;
            if (m_text.substr(m_pos, 2) != "\\u") return Fail("a high surrogate without a low one");
            m_pos += 2;
            if (!ReadHexQuad(low)) return false;
            if (!IsLowSurrogate(low)) return Fail("a high surrogate without a low one");
            code = CombineSurrogates(code, low);
          }
          if (build) AppendCodePointUtf8(out, code);
          continue;
        }
        default:
          return Fail("unknown escape in a string");
      }
      if (build) out += plain;
    }
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  bool ReadNumber(std::unique_ptr<IQNGeneralValue>& out) {
    const size_t start = m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '-') ++m_pos;
    if (m_pos >= m_text.size() || !IsDigit(m_text[m_pos])) return Fail("unexpected character");
    if (m_text[m_pos] == '0') {
      ++m_pos;
    } else {
      while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos;
    }
    bool integral = true;
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
      integral = false;
      ++m_pos;
      if (m_pos >= m_text.size() || !IsDigit(m_text[m_pos])) return Fail("a digit was expected after '.'");
      while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos;
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
      integral = false;
      ++m_pos;
      if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) ++m_pos;
      if (m_pos >= m_text.size() || !IsDigit(m_text[m_pos]))
        return Fail("a digit was expected in the exponent");
      while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos;
    }
    const char* first = m_text.data() + start;
    const char* last = m_text.data() + m_pos;
    if (integral) {
      int32_t whole = 0;
      const auto result = std::from_chars(first, last, whole);
      if (result.ec == std::errc() && result.ptr == last) {
        if (m_build) out = std::make_unique<CQNSIntValue>(whole);
        return true;
      }
    }
    double number = 0.0;
    const auto result = std::from_chars(first, last, number);
    if (result.ec == std::errc::result_out_of_range) {
      // Beyond the double range: a tiny number reads as the nearest double (0 or a subnormal),
      // a huge one is refused rather than stored as infinity.
      static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
      const std::string terminated(first, last);
      number = strtod_l(terminated.c_str(), nullptr, cLocale);
      if (std::isinf(number)) return Fail("number beyond the double range");
    } else if (result.ec != std::errc() || result.ptr != last) {
      return Fail("malformed number");
    }
    if (m_build) out = std::make_unique<CQNSDoubleValue>(number);
    return true;
  }

  std::string_view m_text;
  size_t m_pos = 0;
  bool m_build;
  const char* m_error = nullptr;
  size_t m_newNameLimit = g_jsonNewNameLimit.load();
  std::unordered_set<std::string> m_newNames;
};

}  // namespace

void SetJsonNewNameLimit(size_t names) {
  g_jsonNewNameLimit.store(names != 0 ? names : kDefaultJsonNewNameLimit);
}

size_t GetJsonNewNameLimit() { return g_jsonNewNameLimit.load(); }

bool LooksLikeJsonText(CQNSTextArg textArg) {
  const std::string_view text = textArg.View();
  if (text.size() <= 2) return false;
  size_t last = text.size();
  while (last > 0 && (text[last - 1] == ' ' || (text[last - 1] >= '\t' && text[last - 1] <= '\r'))) --last;
  if (last == 0) return false;
  const char closing = text[last - 1];
  return (text[0] == '{' && closing == '}') || (text[0] == '[' && closing == ']');
}

bool ReadJsonTextIntoStore(CQNSTextArg textArg, const QNSKeyList& keys, QNSStorageMap& map) {
  const std::string_view text = textArg.View();
  QNLogTrace& log = QNLogTrace::GetInstance();
  if (text.empty() || keys.IsEmpty() || !keys.IsValid()) {
    log.Printf("[JsonToStore: nothing read: %s]\n", text.empty() ? "the text is empty" : "no store path");
    return false;
  }
  if (text.size() > kMaxJsonTextSize) {
    log.Printf("[JsonToStore: nothing read: the text has %zu bytes, more than %zu]\n", text.size(),
               kMaxJsonTextSize);
    return false;
  }
  std::unique_ptr<IQNGeneralValue> root;
  CJsonStoreReader check(text, false);
  if (!check.ReadDocument(root)) {
    log.Printf("[JsonToStore: nothing read: %s at byte %zu]\n", check.GetError(), check.GetErrorPosition());
    return false;
  }
  CJsonStoreReader reader(text, true);
  if (!reader.ReadDocument(root) || root == nullptr) return false;
  if (!map.SetValue(keys, root, true)) {
    log.Printf("[JsonToStore: nothing read: the path %s leads nowhere]\n", keys.GetText().c_str());
    return false;
  }
  return true;
}
