// RegExpClass.h - RegExp: a regular expression for scripts, with test, search, successive
// matches, split and replace.
//
// The expression is compiled once, when the object is made, from the pattern and the flag
// letters of the constructor (or of a /.../ literal). Patterns and texts are matched as bytes,
// so every position a method answers is a byte offset. A pattern that does not compile still
// makes an object: it matches nothing, and the compile error is in the log.
//
// exec and _match walk a list of every match of one text, built when the text differs from the
// previous one or the object's "lastIndex" is 0 (other than after a match that ended at 0); the
// cursor into the list moves with each call, so repeated calls give the matches in turn, null
// once, and then start again.
//
// Successive matching never stands still: after an empty match the next attempt starts one byte
// later, so a pattern such as "x*" yields one empty match per position and the loops end.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/text/RegexKit.h"
#include "script/bindings/ObjectBind.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class ArgSymt;

class Bind_RegExp final : public ObjectBind {
public:
  // The flag bits of the letters s, m, g, i, r and x.
  static constexpr uint32_t kFlagSingleLine = 1;
  static constexpr uint32_t kFlagMultiLine = 2;
  static constexpr uint32_t kFlagGlobal = 4;
  static constexpr uint32_t kFlagIgnoreCase = 8;
  static constexpr uint32_t kFlagRightToLeft = 16;
  static constexpr uint32_t kFlagExtended = 32;

  // The class factory; no object for a creating expression without arguments.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The flag bits of a text of flag letters: each known letter anywhere sets its bit.
  static uint32_t FlagsOfLetters(const CLunexString& letters);

  // Whether the text has a match.
  [[nodiscard]] bool Test(const CLunexString& text);
  // The byte offset of the first match; -1 for none.
  [[nodiscard]] int Search(const CLunexString& text);
  // The next match with its groups, as an array with "index", "lastIndex" and "input"; null
  // when the list is used up.
  OBVal Exec(const CLunexString& text);
  // With the global flag, or without groups, every remaining match; else as Exec.
  OBVal Match(const CLunexString& text);
  // A new Array of the pieces between the matches, each match's groups between them (outside a
  // script an array without prototype).
  OBVal Split(const CLunexString& text, int64_t limit);
  // The text with matches replaced: a function replacement for every match, a text replacement
  // (with group references) for the first, or every one with the global flag.
  OBVal Replace(ArgSymt& arguments);

  // Compiles the pattern with the flag letters, replacing the expression and the match list.
  void Compile(const CLunexString& pattern, const CLunexString& letters);
  uint32_t GetFlags() const noexcept { return m_flags; }

private:
  struct SGroupEntry {
    int group;
    int start;
    int length;
  };

  // Calls found(groups) for every match of the text in turn; stops when it answers false.
  template <class F>
  void ForEachMatch(const CLunexString& text, F&& found);
  // Takes entries from the cursor while keep(previous group, next group) holds.
  OBVal TakeEntries(const CLunexString& text, bool successive);

  CRegex m_expression;
  uint32_t m_flags = 0;
  int m_groupCount = 0;
  std::vector<int> m_groups;
  bool m_hasList = false;
  CLunexString m_input;
  std::vector<SGroupEntry> m_entries;
  size_t m_cursor = 0;
  // The last exec or _match took a match that ended at 0.
  bool m_tookEmptyAtStart = false;
};

}  // namespace QNB
