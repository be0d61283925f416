// RegexKit.h - compiled regular expressions and the four operations the program uses on them.
//
// Patterns are Perl-style (the PCRE2 syntax), compiled without options: matching is
// case-sensitive and works on bytes, so positions are byte offsets into the text. An expression
// that was never compiled, or whose pattern did not compile, matches nothing.
//
// Patterns come from catalogue scripts, conditions and templates, so a pattern may backtrack
// without end on some text. Every match therefore runs under the limits below; a match that hits
// one stops, counts as no match and writes one line to the process log.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/FoundationLimits.h"
#include "foundation/text/CLunexString.h"

// The PCRE2 code object, kept opaque so that only RegexKit.cpp sees the library's header.
struct pcre2_real_code_8;

// Compile options of CRegex::Compile, in the kit's own bits.
enum ERegexOption : uint32_t {
  kRegexDotAll = 1,     // "." also matches a line end
  kRegexMultiline = 2,  // "^" and "$" also match at line ends
  kRegexCaseless = 4,
  kRegexExtended = 8,  // white space and "#" comments in the pattern are ignored
};

class CRegex {
public:
  CRegex();
  ~CRegex();
  CRegex(const CRegex& other);
  CRegex& operator=(const CRegex& other);
  CRegex(CRegex&& other) noexcept;
  CRegex& operator=(CRegex&& other) noexcept;

  // See RegexCompile.
  [[nodiscard]] bool Compile(const CLunexString& pattern);
  // As RegexCompile, with a set of ERegexOption bits.
  [[nodiscard]] bool Compile(const CLunexString& pattern, uint32_t options);
  // The number of capturing groups of the pattern; 0 without a compiled pattern.
  int GetGroupCount() const;
  // Whether a pattern is compiled.
  bool IsCompiled() const { return m_code != nullptr; }
  // See RegexIsMatch.
  bool Matches(const CLunexString& text) const;
  // The first match at or after the byte offset start: its start, with its end in matchEnd; -1
  // (matchEnd -1 too) for no match, a start outside 0 .. length-1, no compiled pattern, or a
  // match stopped by a limit.
  int FindMatch(const CLunexString& text, int start, int& matchEnd) const;

  // The first match at or after the byte offset start, which may equal the text's length (an
  // empty match at the end). groups receives the start and end of group 0, group 1, ... up to
  // the last group, -1 for both of a group that did not take part. False (groups empty) for no
  // match, a start outside 0 .. length, no compiled pattern, or a match stopped by a limit.
  bool MatchGroups(const CLunexString& text, int start, std::vector<int>& groups) const;
  // The text with the first match, or with every match when global, replaced by replacement,
  // which may refer to groups ("$1", "${name}") and use the escapes of PCRE2's extended
  // replacement syntax. Without a compiled pattern, or when nothing matched, the text itself;
  // false, the result the text itself and a log line, for a replacement PCRE2 refuses or a match
  // stopped by a limit.
  [[nodiscard]] bool Substitute(const CLunexString& text, const CLunexString& replacement, bool global,
                                CLunexString& result) const;

private:
  struct CCodeDeleter {
    void operator()(pcre2_real_code_8* code) const;
  };
  std::unique_ptr<pcre2_real_code_8, CCodeDeleter> m_code;
};

// Compiles the pattern into the expression, replacing what it held. False, with a log line naming
// the error and its offset, when the pattern does not compile; the expression then matches
// nothing, which callers may rely on instead of the result.
[[nodiscard]] bool RegexCompile(const CLunexString& pattern, CRegex& expression);

// True when the expression matches somewhere in the text, searching from its start. False when
// it does not, when it holds no compiled pattern, or when a limit stopped the match.
bool RegexIsMatch(const CLunexString& text, const CRegex& expression);

// The byte offset where the first match at or after start begins, or -1: also for a start below
// 0 or not below the text's length (so always for an empty text), an expression without a
// pattern, or a match stopped by a limit.
int RegexMatchStart(const CLunexString& text, int start, const CRegex& expression);

// The byte offset just behind that same match, or -1 under the same conditions.
int RegexMatchEnd(const CLunexString& text, int start, const CRegex& expression);
