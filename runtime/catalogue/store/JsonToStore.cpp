// JsonToStore.cpp - the data-only JSON reader of the value store.
//
// One recursive-descent parser over the shared JSON tokens runs twice over the text: first it only checks the
// syntax, then it builds the sub-tree, which is stored in one step. So a text with an error anywhere writes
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
#include "foundation/text/JsonTokenizer.h"
#include "platform/text/AsciiText.h"

namespace {

// Atomic, so the limit can be changed while another thread loads; a reader copies it once when it
// is constructed.
std::atomic<size_t> g_jsonNewNameLimit{kDefaultJsonNewNameLimit};

// The store's message for a token that does not read, and the byte it names.
const char* JsonStoreErrorText(const SJsonToken& token, size_t& position) {
  // The position starts as the one the tokenizer reported; the two escape cases below move it one
  // byte further, so the message names the byte after that position.
  position = token.errorPosition;
  switch (token.error) {
    case EJsonError::UnknownWord:
      return "unknown word";
    case EJsonError::DigitExpectedAfterPoint:
      return "a digit was expected after '.'";
    case EJsonError::DigitExpectedInExponent:
      return "a digit was expected in the exponent";
    case EJsonError::UnterminatedString:
      return "unterminated string";
    case EJsonError::ControlCharacter:
      return "control character in a string";
    case EJsonError::UnknownEscape:
      ++position;
      return "unknown escape in a string";
    case EJsonError::BadHexDigit:
      ++position;
      return "a \\u escape needs four hex digits";
    case EJsonError::HexDigitsMissing:
      return "a \\u escape needs four hex digits";
    case EJsonError::LowSurrogateAlone:
      return "a low surrogate without a high one";
    case EJsonError::HighSurrogateAlone:
      return "a high surrogate without a low one";
    default:
      return "unexpected character";
  }
}

// One instance makes one pass, because the tokenizer only moves forward. With build false every
// value pointer stays null and only syntax, depth, number range and new names are checked; with
// build true the same path also creates the values. The text is held as a view and must outlive
// the reader.
class CJsonStoreReader {
public:
  CJsonStoreReader(std::string_view text, bool build) : m_text(text), m_tokens(text), m_build(build) {}

  // The top-level object or array (null while only checking); false on any error.
  bool ReadDocument(std::unique_ptr<IQNGeneralValue>& root) {
    // Throughout the parser, a read method finds the first token of its value already in m_token
    // and leaves the last one there, so the caller fetches whatever follows.
    ReadToken();
    if (m_token.kind != EJsonToken::ObjectOpen && m_token.kind != EJsonToken::ArrayOpen) {
      return Fail("the text is no object or array", m_token.start);
    }
    // Depth counts the containers around the value, so the outermost object or array is checked as
    // depth 1.
    if (!ReadValue(root, 0)) return false;
    ReadToken();
    if (m_token.kind != EJsonToken::End) return Fail("text after the end of the value", m_token.start);
    return true;
  }

  size_t GetErrorPosition() const { return m_errorPosition; }
  const char* GetError() const { return m_error; }

private:
  // Keeps only the first error, and returns false so that a caller can report and leave in one
  // statement.
  bool Fail(const char* error, size_t position) {
    if (m_error == nullptr) {
      m_error = error;
      m_errorPosition = position;
    }
    return false;
  }

  bool FailToken() {
    size_t position = 0;
    const char* error = JsonStoreErrorText(m_token, position);
    return Fail(error, position);
  }

  // A token that does not read is reported where the reader looks at it.
  void ReadToken() { (void)m_tokens.Next(m_token); }

  // The value the current token starts.
  bool ReadValue(std::unique_ptr<IQNGeneralValue>& out, int depth) {
    switch (m_token.kind) {
      case EJsonToken::ObjectOpen:
        return ReadObject(out, depth + 1);
      case EJsonToken::ArrayOpen:
        return ReadArray(out, depth + 1);
      case EJsonToken::String:
        if (m_token.error != EJsonError::None) return FailToken();
        if (m_build) out = std::make_unique<CQNSTextValue>(m_token.text);
        return true;
      case EJsonToken::True:
      case EJsonToken::False:
        if (m_build) out = std::make_unique<CQNSBoolValue>(m_token.kind == EJsonToken::True);
        return true;
      case EJsonToken::Null:
        // A JSON null becomes a default-constructed text value rather than no value, so its member
        // or array position still gets a child.
        if (m_build) out = std::make_unique<CQNSTextValue>();
        return true;
      case EJsonToken::Number:
        if (m_token.error != EJsonError::None) return FailToken();
        return ReadNumber(out);
      case EJsonToken::End:
        return Fail("unexpected end of the text", m_token.start);
      case EJsonToken::Invalid:
        return FailToken();
      default:
        return Fail("unexpected character", m_token.start);
    }
  }

  bool ReadObject(std::unique_ptr<IQNGeneralValue>& out, int depth) {
    // Each nested container costs two stack frames, ReadValue and this method, so the limit bounds
    // the recursion a text can cause.
    if (depth > kMaxJsonNestingDepth) return Fail("objects and arrays nested too deep", m_token.start);
    // The node is owned here until it is complete; an error return destroys it with the children
    // it has taken so far.
    std::unique_ptr<CQNSNodeValue> node = m_build ? std::make_unique<CQNSNodeValue>() : nullptr;
    ReadToken();
    if (m_token.kind == EJsonToken::ObjectClose) {
      out = std::move(node);
      return true;
    }
    for (;;) {
      if (m_token.kind != EJsonToken::String) return Fail("a member name was expected", m_token.start);
      if (m_token.error != EJsonError::None) return FailToken();
      // The name is taken out of the token now, because the next ReadToken reuses m_token.
      const std::string name = std::move(m_token.text);
      if (!CountNewName(name)) return false;
      ReadToken();
      if (m_token.kind != EJsonToken::Colon) return Fail("':' was expected", m_token.start);
      ReadToken();
      std::unique_ptr<IQNGeneralValue> member;
      if (!ReadValue(member, depth)) return false;
      // The only place where a name is interned, reached only in the build pass. A name that
      // occurs twice in one object gets the same key, so SetChild is called twice for it, in text
      // order.
      if (m_build) node->Map().SetChild(QNStringtable::Instance().GetKey(name), std::move(member));
      ReadToken();
      if (m_token.kind == EJsonToken::Comma) {
        // After a comma the loop demands another name, so {"a":1,} fails with "a member name was
        // expected".
        ReadToken();
        continue;
      }
      if (m_token.kind == EJsonToken::ObjectClose) {
        out = std::move(node);
        return true;
      }
      return Fail("',' or '}' was expected", m_token.start);
    }
  }

  // The check pass counts the names the table does not know yet; the build pass interns them.
  bool CountNewName(const std::string& name) {
    // A new name counts once per text, however many objects use it.
    if (m_build || m_newNames.count(name) != 0) return true;
    QNStringtable& table = QNStringtable::Instance();
    // The name counts as known only if the key found for it leads back to exactly this text, so no
    // particular "not found" key has to be tested.
    if (table.GetName(table.FindKey(name)) == name) return true;
    // With a limit of 2, two new names pass and the third fails. The current token is still the
    // name, so the error points just past it.
    if (m_newNames.size() >= m_newNameLimit) return Fail("more new member names than the limit", m_token.end);
    m_newNames.insert(name);
    return true;
  }

  bool ReadArray(std::unique_ptr<IQNGeneralValue>& out, int depth) {
    if (depth > kMaxJsonNestingDepth) return Fail("objects and arrays nested too deep", m_token.start);
    std::unique_ptr<CQNSNodeValue> node = m_build ? std::make_unique<CQNSNodeValue>() : nullptr;
    ReadToken();
    if (m_token.kind == EJsonToken::ArrayClose) {
      out = std::move(node);
      return true;
    }
    // The size bound keeps the element count far below the largest index.
    int32_t index = 0;
    for (;;) {
      std::unique_ptr<IQNGeneralValue> element;
      // A closing bracket is no value, so [1,] fails here with "unexpected character"; the empty
      // array was handled before the loop.
      if (!ReadValue(element, depth)) return false;
      // Elements use their position as the key: [5,7] stores 5 under 0 and 7 under 1.
      if (m_build) node->Map().SetChild(index, std::move(element));
      ++index;
      ReadToken();
      if (m_token.kind == EJsonToken::Comma) {
        ReadToken();
        continue;
      }
      if (m_token.kind == EJsonToken::ArrayClose) {
        out = std::move(node);
        return true;
      }
      return Fail("',' or ']' was expected", m_token.start);
    }
  }

  // An int when written without fraction and exponent and within 32 bits, else a double.
  bool ReadNumber(std::unique_ptr<IQNGeneralValue>& out) {
    const char* first = m_text.data() + m_token.start;
    const char* last = m_text.data() + m_token.end;
    // 12 becomes an int, while 1.0 and 1e3 become doubles. 2147483648 is integral but overflows
    // int32_t, so from_chars refuses it and it goes on to the double branch.
    if (m_token.integral) {
      int32_t whole = 0;
      const auto result = std::from_chars(first, last, whole);
      if (result.ec == std::errc() && result.ptr == last) {
        if (m_build) out = std::make_unique<CQNSIntValue>(whole);
        return true;
      }
    }
    double number = 0.0;
    const auto result = std::from_chars(first, last, number);
    // from_chars reports this for both too large and too small numbers and leaves the variable
    // unchanged, so strtod_l has to tell them apart: 1e-400 gives 0, 1e400 gives infinity.
    if (result.ec == std::errc::result_out_of_range) {
      // Beyond the double range: a tiny number reads as the nearest double (0 or a subnormal),
      // a huge one is refused rather than stored as infinity.
      static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
      // strtod_l needs a terminating null, which a slice of the view does not have.
      const std::string terminated(first, last);
      number = strtod_l(terminated.c_str(), nullptr, cLocale);
      if (std::isinf(number)) return Fail("number beyond the double range", m_token.end);
    } else if (result.ec != std::errc() || result.ptr != last) {
      return Fail("malformed number", m_token.end);
    }
    if (m_build) out = std::make_unique<CQNSDoubleValue>(number);
    return true;
  }

  std::string_view m_text;
  CJsonTokenizer m_tokens;
  SJsonToken m_token;
  bool m_build;
  const char* m_error = nullptr;
  size_t m_errorPosition = 0;
  size_t m_newNameLimit = g_jsonNewNameLimit.load();
  // Filled only in the check pass; its size is what the limit is compared with.
  std::unordered_set<std::string> m_newNames;
};

}  // namespace

// Zero restores the default limit; it does not mean "no names" or "unlimited".
void SetJsonNewNameLimit(size_t names) {
  g_jsonNewNameLimit.store(names != 0 ? names : kDefaultJsonNewNameLimit);
}

size_t GetJsonNewNameLimit() { return g_jsonNewNameLimit.load(); }

// Looks only at the first character and the last non-blank one, so {abc} passes and real syntax
// errors are left to the reader. Leading blanks make it answer false, trailing ones do not, and a
// bare {} or [] is too short to count.
bool LooksLikeJsonText(CQNSTextArg textArg) {
  const std::string_view text = textArg.View();
  if (text.size() <= 2) return false;
  const size_t last = TrimRightView(text).size();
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
  // An array element takes at least one byte, so this bound also limits the index that ReadArray
  // counts up.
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
  // The second pass needs a fresh reader to start again at the first byte. The check has already
  // accepted the same text, so a failure here is not expected and is returned without a log line.
  CJsonStoreReader reader(text, true);
  if (!reader.ReadDocument(root) || root == nullptr) return false;
  // The finished tree is attached in a single call, so the map is not touched before the whole
  // text has been read.
  if (!map.SetValue(keys, root, true)) {
    log.Printf("[JsonToStore: nothing read: the path %s leads nowhere]\n", keys.GetText().c_str());
    return false;
  }
  return true;
}
