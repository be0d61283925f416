// RegExpClass.cpp - the RegExp script class over the regex kit.
#include "script/bindings/RegExpClass.h"

#include "foundation/log/QNLogTrace.h"
#include "script/bindings/Functors.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// The context a method runs in: the running script's, else the one the object was made in.
QNBExecContext* RegExpContext(const ObjectBind& bound) {
  QNBExecContext* current = GetCurrentContext();
  return current != nullptr ? current : bound.GetContext();
}

// A colon after an opening bracket is a literal colon, never the start of a POSIX class.
CLunexString RegExpEscapeBracketColons(const CLunexString& pattern) {
  CLunexString escaped;
  escaped.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    escaped.push_back(pattern[i]);
    if (pattern[i] == '[' && i + 1 < pattern.size() && pattern[i + 1] == ':') escaped.push_back('\\');
  }
  return escaped;
}

OBVal RegExpPiece(const CLunexString& text, int start, int end) {
  if (start < 0 || end < start) return OBVal(CLunexString());
  return OBVal(CLunexString(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))));
}

void RegExpSetMember(Symt& table, const char* name, const OBVal& value) {
  OBVal copy(value);
  // A plain table takes every member Set gives it.
  (void)table.Set(InternKey(name), &copy, 0);
}

}  // namespace

IObjectBind* Bind_RegExp::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  const bool withArguments = node != nullptr && node->GetChildCount() > 0;
  return CreateBound(new Bind_RegExp(), context, node, table, withArguments);
}

bool Bind_RegExp::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  if (!rebind) {
    TreeNode* node = GetCreatingNode();
    if (node == nullptr || node->GetChildCount() == 0) return false;
    OBVal arguments = EvaluateCreatingArguments(*this);
    auto& table = static_cast<ArgSymt&>(*arguments.GetObject());
    Compile(ArgumentText(table, 0), ArgumentText(table, 1));
    // Only values of this one type are held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<Bind_RegExp>(this, false), false);
  }
  using Self = Bind_RegExp;
  return AddMethod("test", *this, 1, MakeFunctor(this, &Self::Test)) &&
         AddMethod("_search", *this, 1, MakeFunctor(this, &Self::Search)) &&
         AddMethod("exec", *this, 1, MakeFunctor(this, &Self::Exec)) &&
         AddMethod("_match", *this, 1, MakeFunctor(this, &Self::Match)) &&
         AddMethod("_split", *this, 2, MakeFunctor(this, &Self::Split)) &&
         AddMethod("_replace", *this, 2, new QNBArgsFunctor<Self, OBVal>(this, &Self::Replace));
}

uint32_t Bind_RegExp::FlagsOfLetters(const CLunexString& letters) {
  static constexpr struct {
    char letter;
    uint32_t flag;
  } kLetters[] = {{'s', kFlagSingleLine}, {'m', kFlagMultiLine},   {'g', kFlagGlobal},
                  {'i', kFlagIgnoreCase}, {'r', kFlagRightToLeft}, {'x', kFlagExtended}};
  uint32_t flags = 0;
  for (const auto& entry : kLetters) {
    if (letters.find(entry.letter) != CLunexString::npos) flags |= entry.flag;
  }
  return flags;
}

void Bind_RegExp::Compile(const CLunexString& pattern, const CLunexString& letters) {
  m_hasList = false;
  m_tookEmptyAtStart = false;
  m_entries.clear();
  m_cursor = 0;
  m_flags = FlagsOfLetters(letters);
  uint32_t options = 0;
  if ((m_flags & kFlagSingleLine) != 0) options |= kRegexDotAll;
  if ((m_flags & kFlagMultiLine) != 0) options |= kRegexMultiline;
  if ((m_flags & kFlagIgnoreCase) != 0) options |= kRegexCaseless;
  if ((m_flags & kFlagExtended) != 0) options |= kRegexExtended;
  if ((m_flags & kFlagRightToLeft) != 0) {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: RegExp: no right-to-left matching, \"" << pattern << "\" is matched left to right]\n";
  }
  // A pattern that does not compile is logged by the kit and matches nothing.
  (void)m_expression.Compile(RegExpEscapeBracketColons(pattern), options);
  m_groupCount = m_expression.GetGroupCount();
}

template <class F>
void Bind_RegExp::ForEachMatch(const CLunexString& text, F&& found) {
  // Groups of their own: a replacement function may use this object while the loop runs.
  std::vector<int> groups;
  int start = 0;
  while (m_expression.MatchGroups(text, start, groups)) {
    m_groups = groups;
    if (!found(groups)) return;
    // An empty match is taken once: the next attempt starts one byte after it.
    start = groups[1] > groups[0] ? groups[1] : groups[1] + 1;
  }
}

bool Bind_RegExp::Test(const CLunexString& text) { return m_expression.MatchGroups(text, 0, m_groups); }

int Bind_RegExp::Search(const CLunexString& text) {
  return m_expression.MatchGroups(text, 0, m_groups) ? m_groups[0] : -1;
}

OBVal Bind_RegExp::TakeEntries(const CLunexString& text, bool successive) {
  Symt* self = GetTable();
  static const int32_t lastIndexKey = InternKey("lastIndex");
  const OBVal* lastIndex = self != nullptr ? self->FindOwn(lastIndexKey, Symt::kOwnOnly) : nullptr;
  // A match that ended at 0 (an empty one at the start) leaves "lastIndex" 0 as well; taken for
  // a restart, it would give that match again at every call and a loop over exec never ends.
  const bool reuse = m_hasList && text == m_input &&
                     (lastIndex == nullptr || lastIndex->ToInteger() != 0 || m_tookEmptyAtStart);
  if (!reuse) {
    m_hasList = true;
    m_input = text;
    m_entries.clear();
    m_cursor = 0;
    const bool withGroups = (m_flags & kFlagGlobal) == 0 && m_groupCount > 0;
    ForEachMatch(text, [&](const std::vector<int>& groups) {
      const int last = withGroups ? m_groupCount : 0;
      for (int group = 0; group <= last; ++group) {
        const int start = groups[2 * group];
        m_entries.push_back({group, start, start < 0 ? -1 : groups[2 * group + 1] - start});
      }
      return true;
    });
  }

  OBVal result(static_cast<Symt*>(new ArgSymt(false, InternKey("Array"))));
  int firstStart = -1;
  int lastEnd = -1;
  int previousGroup = -1;
  while (m_cursor < m_entries.size()) {
    const SGroupEntry& entry = m_entries[m_cursor];
    // exec takes one match with its groups (numbers rising); _match also the following
    // matches when they come without groups (numbers not falling).
    if (previousGroup >= 0 && (successive ? entry.group <= previousGroup : entry.group < previousGroup))
      break;
    previousGroup = entry.group;
    // An arguments table refuses Append and Put; Set fills it.
    OBVal piece = RegExpPiece(text, entry.start, entry.start < 0 ? -1 : entry.start + entry.length);
    (void)result.GetObject()->Set(result.GetObject()->Count(), &piece, 0);
    if (entry.group == 0) {
      if (firstStart < 0) firstStart = entry.start;
      lastEnd = entry.start + entry.length;
    }
    ++m_cursor;
  }
  m_tookEmptyAtStart = lastEnd == 0;
  if (self != nullptr) RegExpSetMember(*self, "lastIndex", OBVal(lastEnd < 0 ? 0 : lastEnd));
  if (lastEnd < 0) {
    OBVal none;
    none.SetNull();
    return none;
  }
  Symt& table = *result.GetObject();
  RegExpSetMember(table, "index", OBVal(firstStart));
  RegExpSetMember(table, "lastIndex", OBVal(lastEnd));
  RegExpSetMember(table, "input", OBVal(text));
  return result;
}

OBVal Bind_RegExp::Exec(const CLunexString& text) { return TakeEntries(text, true); }

OBVal Bind_RegExp::Match(const CLunexString& text) { return TakeEntries(text, false); }

OBVal Bind_RegExp::Split(const CLunexString& text, int64_t limit) {
  OBVal result;
  if (QNBExecContext* context = RegExpContext(*this)) {
    context->GetObjRT().MakeArray(result);
  } else {
    result = OBVal(static_cast<Symt*>(new Symt(false, InternKey("Array"))));
  }
  Symt& pieces = *result.GetObject();
  // A negative limit never runs out.
  const auto add = [&](OBVal piece) {
    if (limit == 0) return false;
    // A new array takes every element.
    (void)pieces.Append(piece);
    --limit;
    return limit != 0;
  };
  if (limit == 0) return result;
  int previousEnd = 0;
  bool open = true;
  ForEachMatch(text, [&](const std::vector<int>& groups) {
    open = add(RegExpPiece(text, previousEnd, groups[0]));
    for (int group = 1; open && group <= m_groupCount; ++group)
      open = add(RegExpPiece(text, groups[2 * group], groups[2 * group + 1]));
    previousEnd = groups[1];
    return open;
  });
  // The last piece: whether the limit leaves room for more matters no longer.
  if (open) (void)add(RegExpPiece(text, previousEnd, static_cast<int>(text.size())));
  return result;
}

OBVal Bind_RegExp::Replace(ArgSymt& arguments) {
  const CLunexString text = ArgumentText(arguments, 0);
  const OBVal* replacement = ArgumentAt(arguments, 1);
  QNBExecContext* context = RegExpContext(*this);
  if (replacement == nullptr || !replacement->HasFunction() || context == nullptr) {
    CLunexString replaced;
    // A refused replacement or a stopped match is logged by the kit and gives the text.
    (void)m_expression.Substitute(text, replacement != nullptr ? CLunexString(replacement->GetString()) : "",
                                  (m_flags & kFlagGlobal) != 0, replaced);
    return OBVal(replaced);
  }
  CLunexString replaced;
  int previousEnd = 0;
  const OBVal input(text);
  ForEachMatch(text, [&](const std::vector<int>& groups) {
    QNBExecContext::CRepeatedCall call(*replacement);
    call.AppendArgument(RegExpPiece(text, groups[0], groups[1]));
    for (int group = 1; group <= m_groupCount; ++group)
      call.AppendArgument(RegExpPiece(text, groups[2 * group], groups[2 * group + 1]));
    call.AppendArgument(OBVal(groups[0]));
    call.AppendArgument(input);
    OBVal value;
    if (!call.Call(*context, value, nullptr)) value = OBVal(CLunexString());
    replaced += text.substr(static_cast<size_t>(previousEnd), static_cast<size_t>(groups[0] - previousEnd));
    replaced += value.GetString(context);
    previousEnd = groups[1];
    return true;
  });
  replaced += text.substr(static_cast<size_t>(previousEnd));
  return OBVal(replaced);
}

}  // namespace QNB
