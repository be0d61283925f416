// ObjJsonReader.cpp - the recursive-descent reader of JSON data into script values.
//
// The reader runs over the shared JSON tokens in the script dialect (raw control characters,
// leading zeros, number names). It builds each container completely in a local value and hands
// it to the caller only when the whole text has been read, so a refused text leaves the target
// untouched.
#include "script/engine/objects/ObjJsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>

#include "catalogue/store/JsonToStore.h"
#include "catalogue/store/QNStringtable.h"
#include "foundation/text/JsonTokenizer.h"
#include "platform/text/AsciiText.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// Parses a JSON text in one forward pass and turns it into script values. ReadJsonText sets up one
// reader per text; its ReadDocument loads the first token, and ReadValue picks a branch by token
// kind, going down into ReadObject and ReadArray, which call it again for members and elements.
// They share one current token: a value's method starts with that token on the value's first token
// and, on success, leaves it on the last, so the caller reads the next. A failure records a reason
// with an offset, and false then travels up through each level.
constexpr SJsonDialect kScriptJsonDialect{true, true, true};

// The reader's message for a token that does not read, and the offset it names.
const char* ScriptJsonErrorText(const SJsonToken& token, size_t& position) {
  // The default offset is the one the tokenizer noted; only the bad hex digit case below replaces
  // it.
  position = token.errorPosition;
  switch (token.error) {
    case EJsonError::DigitExpected:
      return "digit expected";
    case EJsonError::DigitExpectedAfterPoint:
      return "digit expected after the point";
    case EJsonError::DigitExpectedInExponent:
      return "digit expected in the exponent";
    case EJsonError::BadNumberName:
      return "bad number";
    case EJsonError::UnterminatedString:
      return "string not closed";
    case EJsonError::UnknownEscape:
      return "unknown escape in a string";
    case EJsonError::HexDigitsMissing:
      return "four hexadecimal digits expected";
    case EJsonError::BadHexDigit:
      // Steps over the two characters that open the escape, so an escape starting at offset 10 is
      // reported at offset 12, where its digits begin.
      position = token.escapeStart + 2;
      return "hexadecimal digit expected";
    case EJsonError::LowSurrogateAlone:
      return "a low surrogate without a high one";
    case EJsonError::HighSurrogateAlone:
      return "a high surrogate without a low one";
    default:
      return "not a JSON value";
  }
}

// Holds the state for a single text: the error and the set of new names are not reset between
// calls, so a second text needs a new reader.
class CJsonTextReader {
public:
  CJsonTextReader(const char* text, size_t length, IJsonObjectMaker* maker)
      : m_text(text), m_tokens(std::string_view(text, length), kScriptJsonDialect), m_maker(maker) {}

  // The second ReadToken must find the end of the text, otherwise a valid value followed by more
  // would pass: "1 2" fails with "text after the value at offset 2".
  bool ReadDocument(OBVal& out) {
    ReadToken();
    if (!ReadValue(out, 0)) return false;
    ReadToken();
    if (m_token.kind != EJsonToken::End) return Fail("text after the value", m_token.start);
    return true;
  }

  const CLunexString& GetError() const { return m_error; }

private:
  bool Fail(const char* reason, size_t position) {
    // The first reason wins, since it was noted closest to the fault. Returning false lets callers
    // write "return Fail(...)" and unwind at once.
    if (m_error.empty()) {
      m_error = reason;
      m_error += " at offset ";
      m_error += std::to_string(position);
    }
    return false;
  }

  bool FailToken() {
    size_t position = 0;
    const char* reason = ScriptJsonErrorText(m_token, position);
    return Fail(reason, position);
  }

  // A token that does not read is reported where the reader looks at it.
  void ReadToken() { (void)m_tokens.Next(m_token); }

  // The value the current token starts.
  bool ReadValue(OBVal& out, int depth) {
    switch (m_token.kind) {
      case EJsonToken::ObjectOpen:
        // The document starts at depth 0, so the outermost container is depth 1 and a container
        // inside it is depth 2. Scalars do not add to the depth.
        return ReadObject(out, depth + 1);
      case EJsonToken::ArrayOpen:
        return ReadArray(out, depth + 1);
      case EJsonToken::String:
        // A faulty string still arrives with the kind String, so its error must be checked before
        // the text is used; numbers need the same check.
        if (m_token.error != EJsonError::None) return FailToken();
        // The text is moved out of the shared token, so it must not be read from there again
        // before the next ReadToken.
        out.SetString(CLunexString(std::move(m_token.text)));
        return true;
      case EJsonToken::True:
      case EJsonToken::False:
        out.SetBool(m_token.kind == EJsonToken::True);
        return true;
      case EJsonToken::Null:
        out = GetNull();
        return true;
      case EJsonToken::NaN:
        out.SetDouble(std::numeric_limits<double>::quiet_NaN());
        return true;
      case EJsonToken::Infinity:
      case EJsonToken::NegativeInfinity:
        out.SetDouble(m_token.kind == EJsonToken::Infinity ? std::numeric_limits<double>::infinity()
                                                           : -std::numeric_limits<double>::infinity());
        return true;
      case EJsonToken::Number:
        if (m_token.error != EJsonError::None) return FailToken();
        return ReadNumber(out);
      case EJsonToken::End:
        return Fail("value expected", m_token.start);
      case EJsonToken::Invalid:
        return FailToken();
      default:
        // Reached by separators and closing brackets where a value should start. In "[1,]" the
        // token after the comma is the bracket at offset 3, so a trailing comma is refused.
        return Fail("not a JSON value", m_token.start);
    }
  }

  // Integral numbers within 32 bits become integers (negative zero stays a double).
  bool ReadNumber(OBVal& out) {
    const char* first = m_text + m_token.start;
    const char* last = m_text + m_token.end;
    double value = 0.0;
    const auto [end, status] = std::from_chars(first, last, value);
    // The conversion has to use up the whole token, or a number would be cut to its readable
    // prefix. A number out of range passes this check, because from_chars still moves past all its
    // digits, and is handled by status below.
    if (end != last) return Fail("bad number", m_token.start);
    // from_chars reports out-of-range magnitudes; they read as the infinity or zero they are.
    if (status == std::errc::result_out_of_range) {
      value =
          *first == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
      const std::string_view digitsText(first, static_cast<size_t>(last - first));
      const size_t exponent = digitsText.find_first_of("eE");
      if (exponent != std::string_view::npos && exponent + 1 < digitsText.size() &&
          digitsText[exponent + 1] == '-') {
        value = *first == '-' ? -0.0 : 0.0;
      }
    }
    int asInt = 0;
    // The text 1e2 gives 100.0 and is stored as the integer 100, while 0.5 stays a double. The
    // signbit test is needed because -0.0 equals 0.0 and an integer would lose the sign.
    if (OBVal::DoubleToIntExact(value, asInt) && !(value == 0.0 && std::signbit(value))) {
      out.SetInt(asInt);
    } else {
      out.SetDouble(value);
    }
    return true;
  }

  bool ReadObject(OBVal& out, int depth) {
    // This bounds the recursion between ReadValue and the container methods, so deeply nested
    // input ends in an error instead of using up the stack.
    if (depth > kMaxJsonNestingDepth) return Fail("nesting too deep", m_token.start);
    OBVal object;
    if (m_maker != nullptr) {
      m_maker->MakeObject(object);
    } else {
      object.MakeObject(InternKey("Object"));
    }
    // The class name is only remembered while members are read and is applied after the closing
    // brace, when the object has its members. If the marker occurs twice, the last one counts.
    CLunexString className;
    bool hasClass = false;
    ReadToken();
    if (m_token.kind == EJsonToken::ObjectClose) {
      out = std::move(object);
      return true;
    }
    while (true) {
      if (m_token.kind != EJsonToken::String) return Fail("member name expected", m_token.start);
      if (m_token.error != EJsonError::None) return FailToken();
      // Taken out of the token now, because the reads for the colon and the value overwrite it.
      const CLunexString name(std::move(m_token.text));
      // Must run before ToKey below: once the name is in the key table, it would no longer count
      // as new.
      if (!CountNewName(name)) return false;
      ReadToken();
      if (m_token.kind != EJsonToken::Colon) return Fail("':' expected", m_token.start);
      ReadToken();
      OBVal member;
      if (!ReadValue(member, depth)) return false;
      if (name == "__stored_object_type") {
        className = member.GetString();
        hasClass = true;
      } else if (name != "__stored_object_protoype") {
        const int32_t key = OBVal(name).ToKey(object.GetObject());
        object.GetObject()->Insert(key, new OBVal(std::move(member)), Symt::kTakeOver);
      }
      ReadToken();
      // A text that breaks off gets its own message: '{"a":1' reports the missing brace, while
      // '{"a":1 2' reports "',' or '}' expected" at offset 7.
      if (m_token.kind == EJsonToken::End) return Fail("'}' expected", m_token.start);
      if (m_token.kind == EJsonToken::ObjectClose) break;
      if (m_token.kind != EJsonToken::Comma) return Fail("',' or '}' expected", m_token.start);
      ReadToken();
    }
    // An unknown class leaves the plain object, which the reader keeps.
    if (hasClass && m_maker != nullptr) (void)m_maker->ApplyClass(object, className);
    out = std::move(object);
    return true;
  }

  // Member names enter the key-name table for the rest of the run, so a text may bring at most
  // the store's bound of names the table does not know yet (repeats count once); the reading
  // stops at the first name beyond it.
  bool CountNewName(const CLunexString& name) {
    const std::string_view view(name.data(), name.size());
    QNStringtable& table = QNStringtable::Instance();
    // The name found for the key is compared with the one asked for, so a key counts as known only
    // if it really stands for this name.
    if (m_newNames.count(name) != 0 || table.GetName(table.FindKey(view)) == name) return true;
    // The set spans the whole document, not one object. With a limit of 2 and the unknown names a,
    // b, a, c, the repeated a passes and c is refused.
    if (m_newNames.size() >= m_newNameLimit)
      return Fail("more new member names than the limit", m_token.start);
    m_newNames.insert(name);
    return true;
  }

  bool ReadArray(OBVal& out, int depth) {
    if (depth > kMaxJsonNestingDepth) return Fail("nesting too deep", m_token.start);
    OBVal array;
    if (m_maker != nullptr) {
      m_maker->MakeArray(array);
    } else {
      array.MakeObject(InternKey("Array"));
    }
    ReadToken();
    if (m_token.kind == EJsonToken::ArrayClose) {
      out = std::move(array);
      return true;
    }
    // Elements take the indices 0, 1, 2 and so on without gaps; a JSON null is stored as a value
    // and uses up an index too.
    int32_t index = 0;
    while (true) {
      OBVal element;
      if (!ReadValue(element, depth)) return false;
      if (array.GetObject()->Insert(index, new OBVal(std::move(element)), Symt::kTakeOver) == nullptr) {
        return Fail("array too long", m_tokens.GetPosition());
      }
      ++index;
      ReadToken();
      if (m_token.kind == EJsonToken::End) return Fail("']' expected", m_token.start);
      if (m_token.kind == EJsonToken::ArrayClose) break;
      if (m_token.kind != EJsonToken::Comma) return Fail("',' or ']' expected", m_token.start);
      ReadToken();
    }
    out = std::move(array);
    return true;
  }

  // Not owned. ReadNumber uses token offsets to reach back into this text, so the caller's buffer
  // must stay valid and unchanged while the reader works.
  const char* m_text;
  CJsonTokenizer m_tokens;
  SJsonToken m_token;
  IJsonObjectMaker* m_maker;
  CLunexString m_error;
  std::unordered_set<std::string> m_newNames;
  // Fetched once when the reader is built, so one bound holds for the whole text.
  size_t m_newNameLimit = GetJsonNewNameLimit();
};

}  // namespace

// Without a maker, containers are made directly under the class names Object and Array, and a
// stored class name is read but not applied. The error text is written only on failure, so a
// caller must go by the return value.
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

// A quick look at the outer characters, not a check of the content: "[abc]" passes although it
// does not read as JSON. Trailing blanks are ignored, but a leading blank gives false.
bool LooksLikeJsonContainer(const CLunexString& text) {
  const size_t end = TrimRightView(text).size();
  // Empty containers fall out here: "{}" has length 2 and gives false, while "[1]" with length 3
  // goes on to the bracket test. This also keeps the indexing below in range for an empty text.
  if (end < 3) return false;
  return (text[0] == '{' && text[end - 1] == '}') || (text[0] == '[' && text[end - 1] == ']');
}

}  // namespace QNB
