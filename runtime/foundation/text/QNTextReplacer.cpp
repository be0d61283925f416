// QNTextReplacer.cpp - the placeholder expander every text replacer of the runtime derives from.
//
// The marker-pair expansion rescans each inserted value in place. Done literally on one string,
// every insertion moves the whole tail of the text; here the text before the scan position, which
// never changes again, is collected in a separate output and the text still to scan keeps free room
// at its front, so inserting a value costs only the value's length.
#include "foundation/text/QNTextReplacer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/files/Utf8Conv.h"

namespace {

// The text still to scan in a marker-pair expansion, with free room in front for inserted values.
class CReplacerPendingText {
public:
  explicit CReplacerPendingText(std::string&& text) : m_text(std::move(text)) {}

  std::string_view View() const { return std::string_view(m_text).substr(m_head); }
  void Consume(size_t count) { m_head += count; }

  // Puts value in front of the text still to scan.
  void Prepend(std::string_view value) {
    if (value.size() <= m_head) {
      m_head -= value.size();
      std::memcpy(m_text.data() + m_head, value.data(), value.size());
      return;
    }
    // Make as much room again as the text holds, so rebuilding stays rare (amortised linear).
    size_t rest = m_text.size() - m_head;
    size_t room = std::max(value.size(), rest);
    std::string rebuilt;
    rebuilt.reserve(room + value.size() + rest);
    rebuilt.append(room, '\0');
    rebuilt.append(value);
    rebuilt.append(m_text, m_head, std::string::npos);
    m_text.swap(rebuilt);
    m_head = room;
  }

private:
  std::string m_text;
  size_t m_head = 0;
};

}  // namespace

// What one Replace or ReplaceLoop call has spent, and the scratch buffers of nested expansions.
struct QNTextReplacer::CExpansionBudget {
  int replacements = 0;
  bool stopped = false;
  // One output buffer per nesting level of ReplaceLoop, made on first use and reused.
  std::vector<std::unique_ptr<CBigLunexStringBuffer>> nestedOutputs;

  // False, and the expansion stops, once this call's replacements are used up.
  bool MayReplace() {
    if (replacements >= kMaxTextReplacementsPerCall) stopped = true;
    return !stopped;
  }

  CBigLunexStringBuffer& NestedOutput(int depth) {
    if (nestedOutputs.size() <= static_cast<size_t>(depth)) nestedOutputs.resize(depth + 1);
    if (!nestedOutputs[depth])
      nestedOutputs[depth] = std::make_unique<CBigLunexStringBuffer>(kWorkBufferSize);
    return *nestedOutputs[depth];
  }
};

QNTextReplacer::QNTextReplacer(const CLunexString& startMarker, const CLunexString& endMarker)
    : m_startMarker("$"), m_endMarker("$") {
  if (!startMarker.empty()) m_startMarker = startMarker;
  if (!endMarker.empty()) m_endMarker = endMarker;
}

QNTextReplacer::~QNTextReplacer() = default;

bool QNTextReplacer::SetMarkers(const CLunexString& start, const CLunexString& end) {
  if (!start.empty()) m_startMarker = start;
  if (!end.empty()) m_endMarker = end;
  return !start.empty() && !end.empty();
}

void QNTextReplacer::SetSecondMarkers(const CLunexString& start, const CLunexString& end) {
  m_secondStartMarker = start;
  m_secondEndMarker = end;
}

bool QNTextReplacer::GetReplacement(const CLunexString& /*name*/, CLunexString& value, void* /*context*/) {
  value.clear();
  return true;
}

bool QNTextReplacer::GetMarkedReplacement(const CLunexString& name, bool placeholderIsData,
                                          CLunexString& value, bool& valueIsData, void* context) {
  valueIsData = placeholderIsData;
  return GetReplacement(name, value, context);
}

int QNTextReplacer::Replace(CLunexString& text, void* context) {
  CBigLunexStringBuffer buffer(kWorkBufferSize);
  buffer.GetStringNoGrow().append(text);
  int count = ReplaceInString(buffer.GetStringNoGrow(), context);
  // A copy, not the work string itself: the caller's text should not keep the big reservation.
  static_cast<std::string&>(text) = buffer.GetStringNoGrow();
  return count;
}

int QNTextReplacer::Replace(CBigLunexStringBuffer& buffer) {
  return ReplaceInString(buffer.GetStringNoGrow(), nullptr);
}

int QNTextReplacer::ReplaceMarked(CLunexString& text, std::string& marks, void* context) {
  return ExpandMarkerPairs(text, &marks, context);
}

int QNTextReplacer::ReplaceInString(CLunexString& text, void* context) {
  return ExpandMarkerPairs(text, nullptr, context);
}

int QNTextReplacer::ExpandMarkerPairs(CLunexString& text, std::string* marks, void* context) {
  assert((marks == nullptr || marks->size() == text.size()) && "one origin mark per byte of text");
  CExpansionBudget budget;
  int count = ExpandMarkerPair(text, marks, m_startMarker, m_endMarker, context, budget);
  if (!m_secondStartMarker.empty() && !m_secondEndMarker.empty()) {
    count += ExpandMarkerPair(text, marks, m_secondStartMarker, m_secondEndMarker, context, budget);
  }
  return count;
}

int QNTextReplacer::ExpandMarkerPair(CLunexString& text, std::string* marks, const CLunexString& start,
                                     const CLunexString& end, void* context, CExpansionBudget& budget) {
  if (text.empty() || start.empty() || end.empty() || budget.stopped) return 0;

  // Positions below count in the text as it stands: done followed by what pending still holds.
  // The marks, when kept, move in step: doneMarks beside done, pendingMarks beside pending.
  std::string done;
  done.reserve(text.capacity());
  CReplacerPendingText pending(std::move(static_cast<std::string&>(text)));
  std::string doneMarks;
  CReplacerPendingText pendingMarks(marks != nullptr ? std::move(*marks) : std::string());
  const auto keep = [&](size_t count) {
    done.append(pending.View().substr(0, count));
    pending.Consume(count);
    if (marks == nullptr) return;
    doneMarks.append(pendingMarks.View().substr(0, count));
    pendingMarks.Consume(count);
  };
  const auto drop = [&](size_t count) {
    pending.Consume(count);
    if (marks != nullptr) pendingMarks.Consume(count);
  };
  // Where the values being rescanned end, outermost first; a placeholder that starts before the end
  // of k of them is nested k levels deep.
  std::vector<size_t> valueEnds;
  CLunexString name;
  CLunexString value;
  int count = 0;

  for (;;) {
    std::string_view rest = pending.View();
    size_t startPos = rest.find(start);
    if (startPos == std::string_view::npos) break;
    keep(startPos);
    rest = pending.View();
    const size_t here = done.size();

    size_t endPos = rest.find(end, start.size());
    if (endPos == start.size()) {
      // The start marker standing for itself: drop the end marker, keep the start marker as text.
      keep(start.size());
      drop(end.size());
      const size_t removedAt = here + start.size();
      for (size_t& valueEnd : valueEnds) {
        if (valueEnd > removedAt) valueEnd -= std::min(valueEnd - removedAt, end.size());
      }
      continue;
    }
    if (endPos == std::string_view::npos && m_unterminatedAsText) break;
    const size_t nameEnd = endPos == std::string_view::npos ? rest.size() : endPos;
    const size_t placeholderLength = endPos == std::string_view::npos ? rest.size() : endPos + end.size();

    while (!valueEnds.empty() && valueEnds.back() <= here) valueEnds.pop_back();
    if (valueEnds.size() >= static_cast<size_t>(kMaxTextReplaceNesting) || !budget.MayReplace()) {
      budget.stopped = true;
      break;
    }

    name.assign(rest.substr(start.size(), nameEnd - start.size()));
    value.clear();
    bool valueIsData = false;
    bool replaced = false;
    if (marks == nullptr) {
      replaced = GetReplacement(name, value, context);
    } else {
      const bool placeholderIsData =
          pendingMarks.View().substr(0, placeholderLength).find_first_not_of(kOriginTemplate) !=
          std::string_view::npos;
      replaced = GetMarkedReplacement(name, placeholderIsData, value, valueIsData, context);
    }
    if (!replaced) {
      keep(start.size());
      continue;
    }
    ++budget.replacements;
    ++count;

    // The values around the placeholder now end after the inserted value (and whatever of them
    // followed the placeholder); the inserted value is one level deeper.
    const size_t placeholderEnd = here + placeholderLength;
    for (size_t& valueEnd : valueEnds) {
      valueEnd = here + value.size() + (valueEnd > placeholderEnd ? valueEnd - placeholderEnd : 0);
    }
    valueEnds.push_back(here + value.size());
    drop(placeholderLength);
    pending.Prepend(value);
    if (marks != nullptr) {
      pendingMarks.Prepend(std::string(value.size(), valueIsData ? kOriginData : kOriginTemplate));
    }
  }

  done.append(pending.View());
  static_cast<std::string&>(text) = std::move(done);
  if (marks != nullptr) {
    doneMarks.append(pendingMarks.View());
    *marks = std::move(doneMarks);
  }
  return count;
}

int QNTextReplacer::ReplaceLoop(const CLunexString& text, CBigLunexStringBuffer& output, char delimiter,
                                void* context, bool recursive) {
  CExpansionBudget budget;
  return ReplaceLoopAtDepth(text, output, delimiter, context, recursive, 0, budget);
}

int QNTextReplacer::ReplaceLoopAtDepth(const CLunexString& text, CBigLunexStringBuffer& output,
                                       char delimiter, void* context, bool recursive, int depth,
                                       CExpansionBudget& budget) {
  // The output is emptied first; a text that is the output's own string is read from a copy.
  CLunexString copy;
  const CLunexString* source = &text;
  if (&text == &output.GetStringNoGrow()) {
    copy = text;
    source = &copy;
  }
  output.GetStringNoGrow().clear();

  const size_t length = source->size();
  bool inside = false;
  CLunexString token;
  CLunexString value;
  int count = 0;

  for (size_t i = 0; i < length; ++i) {
    const char ch = (*source)[i];
    const char previous = i > 0 ? (*source)[i - 1] : '\0';
    const bool escaped = m_escapeChar != '\0' && i > 0 && previous == m_escapeChar;

    if (ch != delimiter || escaped) {
      if (m_callRule && inside && ch == '(') {
        // Script text such as "$(": the delimiter and what was collected pass unchanged.
        output.GetString() += delimiter;
        output.GetString() += token;
        token.clear();
        inside = false;
      }
      token += ch;
      continue;
    }

    if (!inside) {
      output.GetString() += token;
      inside = true;
    } else if (m_callRule && previous == delimiter && i > 0 && i + 1 < length && (*source)[i + 1] == '(') {
      output.GetString() += delimiter;
      output.GetString() += delimiter;
      inside = false;
    } else {
      if (!budget.MayReplace()) {
        // Out of replacements: this placeholder and the rest of the text stay as they are.
        output.GetString() += delimiter;
        output.GetString() += token;
        output.GetString().append(*source, i, std::string::npos);
        return count;
      }
      value.clear();
      // A name without replacement gives the empty value cleared above.
      (void)GetReplacement(token, value, context);
      ++budget.replacements;
      ++count;
      if (recursive && value.find(delimiter) != std::string::npos) {
        if (depth + 1 >= kMaxTextReplaceNesting) {
          budget.stopped = true;  // the value goes in unexpanded
        } else {
          CBigLunexStringBuffer& nested = budget.NestedOutput(depth + 1);
          count += ReplaceLoopAtDepth(value, nested, delimiter, context, true, depth + 1, budget);
          value.assign(nested.GetStringNoGrow());
        }
      }
      if (m_makeValidUtf8) MakeValidUtf8(value);
      output.GetString() += value;
      inside = false;
      if (budget.stopped) {
        output.GetString().append(*source, i + 1, std::string::npos);
        return count;
      }
    }
    token.clear();
  }
  output.GetString() += token;
  return count;
}
