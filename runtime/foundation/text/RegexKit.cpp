// RegexKit.cpp - compiled regular expressions over PCRE2, matched under fixed limits.
#include "foundation/text/RegexKit.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "foundation/log/QNLogTrace.h"

namespace {

struct CRegexMatchContextDeleter {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

// One context with the limits serves every match; pcre2_match only reads it, so threads share it.
const pcre2_match_context* LimitedMatchContext() {
  static const std::unique_ptr<pcre2_match_context, CRegexMatchContextDeleter> context = [] {
    pcre2_match_context* made = pcre2_match_context_create(nullptr);
    if (made != nullptr) {
      pcre2_set_match_limit(made, kRegexMatchLimit);
      pcre2_set_depth_limit(made, kRegexDepthLimit);
      pcre2_set_heap_limit(made, kRegexHeapLimitKiB);
    }
    return std::unique_ptr<pcre2_match_context, CRegexMatchContextDeleter>(made);
  }();
  return context.get();
}

CLunexString RegexErrorText(int errorCode) {
  PCRE2_UCHAR buffer[256];
  int length = pcre2_get_error_message(errorCode, buffer, sizeof buffer);
  if (length < 0) return CLunexString("unknown error");
  return CLunexString(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

// Runs one match from the offset; the match's start and end, or false for no match, an error or
// a limit hit (the last two logged).
bool RunRegexMatch(const pcre2_code* code, const CLunexString& text, size_t start, int& matchStart,
                   int& matchEnd) {
  matchStart = matchEnd = -1;
  const pcre2_match_context* context = LimitedMatchContext();
  if (code == nullptr || context == nullptr) return false;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  if (data == nullptr) return false;
  int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, data,
                           const_cast<pcre2_match_context*>(context));
  bool matched = result >= 0;
  if (matched) {
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data);
    matchStart = static_cast<int>(offsets[0]);
    matchEnd = static_cast<int>(offsets[1]);
  } else if (result != PCRE2_ERROR_NOMATCH) {
    QNLogTrace::GetInstance().Printf("[Regex: match stopped: %s]\n", RegexErrorText(result).c_str());
  }
  pcre2_match_data_free(data);
  return matched;
}

}  // namespace

void CRegex::CCodeDeleter::operator()(pcre2_real_code_8* code) const { pcre2_code_free(code); }

CRegex::CRegex() = default;
CRegex::~CRegex() = default;
CRegex::CRegex(CRegex&& other) noexcept = default;
CRegex& CRegex::operator=(CRegex&& other) noexcept = default;

CRegex::CRegex(const CRegex& other) {
  if (other.m_code != nullptr) m_code.reset(pcre2_code_copy(other.m_code.get()));
}

CRegex& CRegex::operator=(const CRegex& other) {
  if (this != &other) {
    m_code.reset(other.m_code != nullptr ? pcre2_code_copy(other.m_code.get()) : nullptr);
  }
  return *this;
}

bool CRegex::Compile(const CLunexString& pattern) {
  m_code.reset();
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), 0,
                                   &errorCode, &errorOffset, nullptr);
  if (code == nullptr) {
    QNLogTrace::GetInstance().Printf("[RegexCompile: %s at offset %zu of \"%s\"]\n",
                                     RegexErrorText(errorCode).c_str(), static_cast<size_t>(errorOffset),
                                     pattern.c_str());
    return false;
  }
  m_code.reset(code);
  return true;
}

int CRegex::FindMatch(const CLunexString& text, int start, int& matchEnd) const {
  matchEnd = -1;
  if (start < 0 || static_cast<size_t>(start) >= text.size()) return -1;
  int matchStart = -1;
  if (!RunRegexMatch(m_code.get(), text, static_cast<size_t>(start), matchStart, matchEnd)) return -1;
  return matchStart;
}

bool RegexCompile(const CLunexString& pattern, CRegex& expression) { return expression.Compile(pattern); }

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

int RegexMatchEnd(const CLunexString& text, int start, const CRegex& expression) {
  int matchEnd = -1;
  return expression.FindMatch(text, start, matchEnd) < 0 ? -1 : matchEnd;
}
