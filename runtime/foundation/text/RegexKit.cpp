// RegexKit.cpp - compiled regular expressions over PCRE2, matched under fixed limits.
#include "foundation/text/RegexKit.h"

// Patterns become PCRE2 code blocks owned by CRegex, and all calls into PCRE2 go through a table
// of function pointers filled at run time. Compile is the gate: it tests that the library is bound
// before it makes a code block, and the other methods test for a code block before they touch the
// table. Matching then shares one context that carries the limits, while the match data is made
// and freed per call. The width must be defined before pcre2.h is included, because it makes the
// generic names such as pcre2_match stand for the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>

#include "foundation/log/QNLogTrace.h"
#include "foundation/log/SystemLibraryLog.h"

namespace {

// The PCRE2 functions used here, bound on first use: most runs compile no pattern, while linking
// the library makes the dynamic linker map it at every start. A compiled pattern exists only once
// the library is bound, so every call made with one finds the functions.
struct SRegexLibrary {
  // decltype takes just the type of each function, so these fields follow the header's signatures
  // without creating a link-time reference to the library.
  decltype(&pcre2_compile) Compile;
  decltype(&pcre2_code_copy) CodeCopy;
  decltype(&pcre2_code_free) CodeFree;
  decltype(&pcre2_get_error_message) GetErrorMessage;
  decltype(&pcre2_match_context_create) MatchContextCreate;
  decltype(&pcre2_match_context_free) MatchContextFree;
  decltype(&pcre2_set_match_limit) SetMatchLimit;
  decltype(&pcre2_set_depth_limit) SetDepthLimit;
  decltype(&pcre2_set_heap_limit) SetHeapLimit;
  decltype(&pcre2_match_data_create_from_pattern) MatchDataCreateFromPattern;
  decltype(&pcre2_match_data_free) MatchDataFree;
  decltype(&pcre2_match) Match;
  decltype(&pcre2_get_ovector_pointer) GetOvectorPointer;
  decltype(&pcre2_pattern_info) PatternInfo;
  decltype(&pcre2_substitute) Substitute;
};

// The name the 8-bit PCRE2 library is installed under; the functions bound here keep their
// signatures across its version 10 releases.
constexpr const char* kRegexLibraryName = "libpcre2-8.so.0";

// The bound library, or nullptr with the reason in the log; loaded on the first call from any
// thread.
const SRegexLibrary* RegexLibrary() {
  // The static's initialiser runs once, so a failed load is remembered too: later calls return
  // nullptr without trying again.
  static const SRegexLibrary* const library = []() -> const SRegexLibrary* {
    static SRegexLibrary functions{};
    // The names are spelled with the _8 suffix because the header's macros do not reach into
    // string literals. A function added to the table needs its line here as well, or its pointer
    // stays null.
    const auto bindAll = [](const auto& bind) {
      bind("pcre2_compile_8", functions.Compile);
      bind("pcre2_code_copy_8", functions.CodeCopy);
      bind("pcre2_code_free_8", functions.CodeFree);
      bind("pcre2_get_error_message_8", functions.GetErrorMessage);
      bind("pcre2_match_context_create_8", functions.MatchContextCreate);
      bind("pcre2_match_context_free_8", functions.MatchContextFree);
      bind("pcre2_set_match_limit_8", functions.SetMatchLimit);
      bind("pcre2_set_depth_limit_8", functions.SetDepthLimit);
      bind("pcre2_set_heap_limit_8", functions.SetHeapLimit);
      bind("pcre2_match_data_create_from_pattern_8", functions.MatchDataCreateFromPattern);
      bind("pcre2_match_data_free_8", functions.MatchDataFree);
      bind("pcre2_match_8", functions.Match);
      bind("pcre2_get_ovector_pointer_8", functions.GetOvectorPointer);
      bind("pcre2_pattern_info_8", functions.PatternInfo);
      bind("pcre2_substitute_8", functions.Substitute);
    };
    return BindSystemLibraryOrLog("Regex: no library", kRegexLibraryName, bindAll) ? &functions : nullptr;
  }();
  return library;
}

// The bound functions where a compiled pattern exists.
const SRegexLibrary& RegexCalls() { return *RegexLibrary(); }

struct CRegexMatchContextDeleter {
  void operator()(pcre2_match_context* context) const { RegexCalls().MatchContextFree(context); }
};

// One context with the limits serves every match; pcre2_match only reads it, so threads share it.
const pcre2_match_context* LimitedMatchContext() {
  // If the context cannot be created, the null result is kept for the rest of the run and matches
  // and substitutions report failure instead of running without limits. Callers test for a
  // compiled pattern first, since this initialiser already needs the bound library.
  static const std::unique_ptr<pcre2_match_context, CRegexMatchContextDeleter> context = [] {
    pcre2_match_context* made = RegexCalls().MatchContextCreate(nullptr);
    if (made != nullptr) {
      RegexCalls().SetMatchLimit(made, kRegexMatchLimit);
      RegexCalls().SetDepthLimit(made, kRegexDepthLimit);
      RegexCalls().SetHeapLimit(made, kRegexHeapLimitKiB);
    }
    return std::unique_ptr<pcre2_match_context, CRegexMatchContextDeleter>(made);
  }();
  return context.get();
}

// Serves both the positive codes of pcre2_compile and the negative ones of matching. A negative
// length means that PCRE2 does not know the code or that the message did not fit.
CLunexString RegexErrorText(int errorCode) {
  PCRE2_UCHAR buffer[256];
  int length = RegexCalls().GetErrorMessage(errorCode, buffer, sizeof buffer);
  if (length < 0) return CLunexString("unknown error");
  return CLunexString(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

// Runs one match from the offset; the match's start and end, or false for no match, an error or
// a limit hit (the last two logged).
bool RunRegexMatch(const pcre2_code* code, const CLunexString& text, size_t start, int& matchStart,
                   int& matchEnd) {
  matchStart = matchEnd = -1;
  if (code == nullptr) return false;
  const pcre2_match_context* context = LimitedMatchContext();
  if (context == nullptr) return false;
  pcre2_match_data* data = RegexCalls().MatchDataCreateFromPattern(code, nullptr);
  if (data == nullptr) return false;
  // The whole text is passed with an offset, not a shortened text, so lookbehind and anchors still
  // see what precedes start: "^b" does not match "ab" from offset 1. The const_cast is needed
  // because pcre2_match declares its context parameter non-const.
  int result = RegexCalls().Match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0,
                                  data, const_cast<pcre2_match_context*>(context));
  bool matched = result >= 0;
  if (matched) {
    // The offsets live inside the match data, so they are copied out before it is freed. The first
    // pair is the whole match, with the end one past its last byte.
    const PCRE2_SIZE* offsets = RegexCalls().GetOvectorPointer(data);
    matchStart = static_cast<int>(offsets[0]);
    matchEnd = static_cast<int>(offsets[1]);
  } else if (result != PCRE2_ERROR_NOMATCH) {
    QNLogTrace::GetInstance().Printf("[Regex: match stopped: %s]\n", RegexErrorText(result).c_str());
  }
  RegexCalls().MatchDataFree(data);
  return matched;
}

}  // namespace

void CRegex::CCodeDeleter::operator()(pcre2_real_code_8* code) const { RegexCalls().CodeFree(code); }

CRegex::CRegex() = default;
CRegex::~CRegex() = default;
CRegex::CRegex(CRegex&& other) noexcept = default;
CRegex& CRegex::operator=(CRegex&& other) noexcept = default;

// An empty source must not reach RegexCalls, because the library may never have been bound. If
// PCRE2 cannot allocate the copy, the new object is simply empty.
CRegex::CRegex(const CRegex& other) {
  if (other.m_code != nullptr) m_code.reset(RegexCalls().CodeCopy(other.m_code.get()));
}

CRegex& CRegex::operator=(const CRegex& other) {
  if (this != &other) {
    // The argument is evaluated before reset frees the old code, so the copy exists before the
    // previous pattern goes away.
    m_code.reset(other.m_code != nullptr ? RegexCalls().CodeCopy(other.m_code.get()) : nullptr);
  }
  return *this;
}

bool CRegex::Compile(const CLunexString& pattern) { return Compile(pattern, 0); }

bool CRegex::Compile(const CLunexString& pattern, uint32_t options) {
  // Dropping the old code first means that a failed compile leaves an empty expression, not the
  // previous pattern.
  m_code.reset();
  if (RegexLibrary() == nullptr) {
    QNLogTrace::GetInstance().Printf("[RegexCompile: no regular expression library for \"%s\"]\n",
                                     pattern.c_str());
    return false;
  }
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  // PCRE2_UTF is not among the options, so unless the pattern itself turns it on, matching works
  // on bytes: "." takes one byte of a multi-byte UTF-8 character. Option bits other than these
  // four are ignored.
  uint32_t compileOptions = 0;
  if ((options & kRegexDotAll) != 0) compileOptions |= PCRE2_DOTALL;
  if ((options & kRegexMultiline) != 0) compileOptions |= PCRE2_MULTILINE;
  if ((options & kRegexCaseless) != 0) compileOptions |= PCRE2_CASELESS;
  if ((options & kRegexExtended) != 0) compileOptions |= PCRE2_EXTENDED;
  pcre2_code* code = RegexCalls().Compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                          compileOptions, &errorCode, &errorOffset, nullptr);
  if (code == nullptr) {
    QNLogTrace::GetInstance().Printf("[RegexCompile: %s at offset %zu of \"%s\"]\n",
                                     RegexErrorText(errorCode).c_str(), static_cast<size_t>(errorOffset),
                                     pattern.c_str());
    return false;
  }
  m_code.reset(code);
  return true;
}

// For "b+" on "abbc" from 0 this returns 1 and sets matchEnd to 3. A start at the end of the text
// is refused, so an empty text gives -1 even for a pattern that can match nothing. An empty match
// returns a start equal to matchEnd, so a caller that loops has to move forward itself.
int CRegex::FindMatch(const CLunexString& text, int start, int& matchEnd) const {
  matchEnd = -1;
  if (start < 0 || static_cast<size_t>(start) >= text.size()) return -1;
  int matchStart = -1;
  if (!RunRegexMatch(m_code.get(), text, static_cast<size_t>(start), matchStart, matchEnd)) return -1;
  return matchStart;
}

// The whole match is not counted: "(a)(b)?" gives 2.
int CRegex::GetGroupCount() const {
  if (m_code == nullptr) return 0;
  uint32_t count = 0;
  if (RegexCalls().PatternInfo(m_code.get(), PCRE2_INFO_CAPTURECOUNT, &count) != 0) return 0;
  return static_cast<int>(count);
}

// Fills groups with start and end pairs, the whole match first and -1, -1 for a group that took no
// part. "(a)|(b)" gives 0, 1, 0, 1, -1, -1 on "a" and 0, 1, -1, -1, 0, 1 on "b". Unlike FindMatch
// it accepts a start equal to the text's size, so an empty match at the end can be found. On
// failure groups is empty.
bool CRegex::MatchGroups(const CLunexString& text, int start, std::vector<int>& groups) const {
  groups.clear();
  if (m_code == nullptr || start < 0 || static_cast<size_t>(start) > text.size()) return false;
  const pcre2_match_context* context = LimitedMatchContext();
  if (context == nullptr) return false;
  pcre2_match_data* data = RegexCalls().MatchDataCreateFromPattern(m_code.get(), nullptr);
  if (data == nullptr) return false;
  const int result =
      RegexCalls().Match(m_code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                         static_cast<size_t>(start), 0, data, const_cast<pcre2_match_context*>(context));
  if (result >= 0) {
    const PCRE2_SIZE* offsets = RegexCalls().GetOvectorPointer(data);
    const int count = GetGroupCount() + 1;
    groups.reserve(static_cast<size_t>(count) * 2);
    for (int group = 0; group < count; ++group) {
      // Groups past the highest one that matched are not written; the match data was made for
      // the pattern, so every group has its pair.
      const bool set = group < result && offsets[2 * group] != PCRE2_UNSET;
      groups.push_back(set ? static_cast<int>(offsets[2 * group]) : -1);
      groups.push_back(set ? static_cast<int>(offsets[2 * group + 1]) : -1);
    }
  } else if (result != PCRE2_ERROR_NOMATCH) {
    QNLogTrace::GetInstance().Printf("[Regex: match stopped: %s]\n", RegexErrorText(result).c_str());
  }
  RegexCalls().MatchDataFree(data);
  return result >= 0;
}

// The result starts as the unchanged text, and that is what the caller keeps on a false return.
// Without a compiled pattern, or when nothing matches, the unchanged text counts as success. The
// result must not be the same object as replacement, which is read after this assignment.
bool CRegex::Substitute(const CLunexString& text, const CLunexString& replacement, bool global,
                        CLunexString& result) const {
  result = text;
  if (m_code == nullptr) return true;
  const pcre2_match_context* context = LimitedMatchContext();
  if (context == nullptr) return false;
  // The overflow option is what makes PCRE2 report the needed size; without it the retry below
  // would have no length to use. A replacement that refers to a group that is unset in the match
  // is an error here, unless it supplies a default in the extended syntax.
  uint32_t options = PCRE2_SUBSTITUTE_EXTENDED | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  if (global) options |= PCRE2_SUBSTITUTE_GLOBAL;
  // A first try into a buffer of twice the text; on overflow PCRE2 names the length it needs.
  std::string buffer(text.size() * 2 + replacement.size() + 64, '\0');
  // A text of 10 bytes and a replacement of 3 start with 87 bytes. If PCRE2 then asks for 200, the
  // second attempt gets 201; a second overflow is logged and returns false.
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = buffer.size();
    const int rc = RegexCalls().Substitute(
        m_code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, options, nullptr,
        const_cast<pcre2_match_context*>(context), reinterpret_cast<PCRE2_SPTR>(replacement.data()),
        replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(buffer.data()), &length);
    if (rc >= 0) {
      // On success length has been changed from the buffer's size to the size of the output
      // without its terminating zero.
      result.assign(buffer.data(), length);
      return true;
    }
    if (rc == PCRE2_ERROR_NOMEMORY && attempt == 0) {
      buffer.assign(length + 1, '\0');
      continue;
    }
    QNLogTrace::GetInstance().Printf("[Regex: replace stopped: %s]\n", RegexErrorText(rc).c_str());
    return false;
  }
  return false;
}

bool RegexCompile(const CLunexString& pattern, CRegex& expression) { return expression.Compile(pattern); }

// Searches anywhere in the text and has no start check, so "^$" matches an empty text here
// although FindMatch would return -1.
bool CRegex::Matches(const CLunexString& text) const {
  int matchStart = -1;
  int matchEnd = -1;
  return RunRegexMatch(m_code.get(), text, 0, matchStart, matchEnd);
}

bool RegexIsMatch(const CLunexString& text, const CRegex& expression) { return expression.Matches(text); }

int RegexMatchStart(const CLunexString& text, int start, const CRegex& expression) {
  int matchEnd = -1;
  return expression.FindMatch(text, start, matchEnd);
}

// Calling this after RegexMatchStart runs the same match twice; FindMatch delivers both positions
// from one run.
int RegexMatchEnd(const CLunexString& text, int start, const CRegex& expression) {
  int matchEnd = -1;
  return expression.FindMatch(text, start, matchEnd) < 0 ? -1 : matchEnd;
}
