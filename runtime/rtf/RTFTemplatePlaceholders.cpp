// RTFTemplatePlaceholders.cpp - finding placeholders, repeating and removing table rows, and
// resolving the expressions of the variable table.
//
// A table row in RTF mode runs from the delimiter that ends the preceding "\row" keyword up to,
// not including, the delimiter that ends the following one, so a removed row takes its own
// "\row" along and a copied row brings one. A position without a "\row" on both sides lies in
// no row.
#include "rtf/RTFTemplate.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/NumberText.h"
#include "rtf/RtfLimits.h"

namespace {

constexpr std::string_view kRowKeyword = "\\row";
constexpr std::string_view kIteratorOpening = "$*:";

// A "\row" control word, not the start of a longer word such as "\rowd".
bool IsRowKeywordAt(const CLunexString& text, size_t pos) {
  if (text.compare(pos, kRowKeyword.size(), kRowKeyword) != 0) return false;
  const size_t after = pos + kRowKeyword.size();
  return after >= text.size() || std::isalpha(static_cast<unsigned char>(text[after])) == 0;
}

size_t FindRowKeywordBefore(const CLunexString& text, size_t position) {
  if (position == 0) return CLunexString::npos;
  size_t pos = position - 1;
  while ((pos = text.rfind(kRowKeyword, pos)) != CLunexString::npos) {
    if (IsRowKeywordAt(text, pos)) return pos;
    if (pos == 0) break;
    --pos;
  }
  return CLunexString::npos;
}

size_t FindRowKeywordFrom(const CLunexString& text, size_t position) {
  size_t pos = position;
  while ((pos = text.find(kRowKeyword, pos)) != CLunexString::npos) {
    if (IsRowKeywordAt(text, pos)) return pos;
    ++pos;
  }
  return CLunexString::npos;
}

struct SComparison {
  size_t position = CLunexString::npos;  // npos: no operator
  size_t length = 0;
  char kind = 0;  // '=' equal, '!' not equal, '<', '>', 'l' less or equal, 'g' greater or equal
};

// The comparison of an expression: "==", then ">", "<", then "!=", each at its first occurrence;
// a "<" or ">" followed by "=" reads as "<=" or ">="; an operator at the first character counts
// as none.
SComparison FindRtfComparison(const CLunexString& text) {
  SComparison found;
  if (size_t pos = text.find("=="); pos != CLunexString::npos) {
    found = {pos, 2, '='};
  } else if (pos = text.find('>'); pos != CLunexString::npos) {
    const bool orEqual = pos + 1 < text.size() && text[pos + 1] == '=';
    found = {pos, orEqual ? 2u : 1u, orEqual ? 'g' : '>'};
  } else if (pos = text.find('<'); pos != CLunexString::npos) {
    const bool orEqual = pos + 1 < text.size() && text[pos + 1] == '=';
    found = {pos, orEqual ? 2u : 1u, orEqual ? 'l' : '<'};
  } else if (pos = text.find("!="); pos != CLunexString::npos) {
    found = {pos, 2, '!'};
  }
  if (found.position == 0) return {};
  return found;
}

bool CompareRtfOperands(const SComparison& comparison, const CLunexString& left, const CLunexString& right) {
  if (comparison.kind == '=') return left == right;
  if (comparison.kind == '!') return left != right;
  const double a = StrToDouble(left.c_str());
  const double b = StrToDouble(right.c_str());
  switch (comparison.kind) {
    case '<':
      return a < b;
    case '>':
      return a > b;
    case 'l':
      return a <= b;
    default:
      return a >= b;
  }
}

int RtfFlagBits(const CLunexString& flag) {
  int bits = 0;
  const char* first = flag.data();
  while (first < flag.data() + flag.size() && *first == ' ') ++first;
  // A flag that is no number has no bits.
  (void)std::from_chars(first, flag.data() + flag.size(), bits);
  return bits;
}

}  // namespace

CLunexString RTFTemplate::StoreValue(const CLunexString& path) const {
  // An absent key reads as the empty text.
  return CQNSStore::GetStringOr(CSQLBuilder::JoinStorePath(m_storeBasePath, path, CLunexString()), "");
}

CLunexString RTFTemplate::ProgramVariablePath(const SVariable& variable) const {
  return CSQLBuilder::JoinStorePath(m_storeBasePath, variable.context, variable.programVariable);
}

bool RTFTemplate::FindRow(size_t position, size_t& rowStart, size_t& rowEnd) const {
  const size_t before = FindRowKeywordBefore(m_document, position);
  if (before == CLunexString::npos) return false;
  const size_t after = FindRowKeywordFrom(m_document, position);
  if (after == CLunexString::npos) return false;
  rowStart = before + kRowKeyword.size();
  rowEnd = after + kRowKeyword.size();
  return true;
}

bool RTFTemplate::RowHoldsIterator(size_t position) const {
  // Most placeholders are looked at when no tag is left: finding none after the row's start
  // spares the search for the row's end.
  const size_t before = FindRowKeywordBefore(m_document, position);
  if (before == CLunexString::npos) return false;
  const size_t iterator = m_document.find(kIteratorOpening, before + kRowKeyword.size());
  if (iterator == CLunexString::npos) return false;
  const size_t after = FindRowKeywordFrom(m_document, position);
  return after != CLunexString::npos && iterator < after + kRowKeyword.size();
}

size_t RTFTemplate::KillRow(size_t position, size_t continueWithoutRow) {
  // Plain text has no rows.
  if (!m_rtfMode) return continueWithoutRow;
  size_t rowStart = 0;
  size_t rowEnd = 0;
  if (!FindRow(position, rowStart, rowEnd)) return continueWithoutRow;
  m_document.erase(rowStart, rowEnd - rowStart);
  return rowStart;
}

void RTFTemplate::KillTabRowIterators() {
  if (!m_rtfMode) return;
  size_t pos = 0;
  while ((pos = m_document.find(kIteratorOpening, pos)) != CLunexString::npos) pos = KillRow(pos, pos + 1);
}

void RTFTemplate::DuplicateTemplateRows() {
  size_t pos = 0;
  while ((pos = m_document.find(m_rowIteratorTag, pos)) != CLunexString::npos) {
    size_t rowStart = 0;
    size_t rowEnd = 0;
    if (!FindRow(pos, rowStart, rowEnd)) {
      ++pos;
      continue;
    }
    CLunexString copy = m_document.substr(rowStart, rowEnd - rowStart);
    // The count of tags turned does not matter.
    (void)copy.Replace("$*:", "$:");
    m_document.insert(rowStart, copy);
    pos += copy.size() + m_rowIteratorTag.size();
  }
}

bool RTFTemplate::FindPlaceholder(size_t from, SPlaceholder& placeholder) const {
  const size_t start = m_document.find('$', from);
  if (start == CLunexString::npos) return false;
  CLunexString name;
  int depth = 0;
  bool inControlWord = false;
  for (size_t pos = start + 1; pos < m_document.size(); ++pos) {
    const char ch = m_document[pos];
    if (ch == '$') {
      placeholder.name = depth == 0 ? name : CLunexString();
      placeholder.start = start;
      placeholder.length = pos + 1 - start;
      return true;
    }
    if (ch == '\t' || ch == '\n' || ch == '\r') continue;
    if (ch == '\\') {
      inControlWord = true;
    } else if (ch == ' ') {
      inControlWord = false;
    } else if (ch == '{') {
      ++depth;
    } else if (ch == '}') {
      --depth;
    } else if (!inControlWord) {
      name += ch;
    }
  }
  return false;
}

bool RTFTemplate::ParseAndReplace(const CLunexString& iteratorName) {
  m_rowIteratorTag = "$*:" + iteratorName + "$";
  if (m_rtfMode) DuplicateTemplateRows();
  SPlaceholder placeholder;
  size_t pos = 0;
  while (FindPlaceholder(pos, placeholder)) {
    if (m_rtfMode && RowHoldsIterator(placeholder.start)) {
      pos = placeholder.start + placeholder.length;
      continue;
    }
    pos = ReplacePlaceholder(placeholder);
  }
  return true;
}

size_t RTFTemplate::ReplacePlaceholder(const SPlaceholder& placeholder) {
  const CLunexString& name = placeholder.name;
  const auto entry = m_variables.find(name);
  if (entry == m_variables.end()) {
    CLunexString value = name;
    if (name.starts_with("*.")) {
      value = StoreValue(name.substr(2));
    } else if (m_dialogVariables != nullptr) {
      if (const auto found = m_dialogVariables->find(name); found != m_dialogVariables->end())
        value = found->second;
    }
    // A picture that could not be made leaves the image-error text as the value, which is shown.
    (void)FormatValue(value, CLunexString());
    return InsertValue(value, placeholder.start, placeholder.length, true);
  }
  const SVariable& variable = entry->second;
  const bool numberFormat = !variable.format.empty() && RegexIsMatch(variable.format, m_numberFormatPattern);
  const bool translate =
      !(m_fromExternalVarsTable && (numberFormat || (RtfFlagBits(variable.flag) & 2) != 0));
  const CLunexString& context = variable.context;
  if ((context == "MASKE" || context == "VARMAP" || context == "DLGVAR") && m_dialogVariables != nullptr) {
    CLunexString value = Resolve(name, 0);
    // A picture that could not be made leaves the image-error text as the value, which is shown.
    (void)FormatValue(value, variable.format.empty() ? m_currentNumberFormat : variable.format);
    return InsertValue(value, placeholder.start, placeholder.length, translate);
  }
  if (FindRtfComparison(variable.programVariable).position != CLunexString::npos) {
    CLunexString value = Resolve(variable.programVariable, 0);
    if (name.find('*') == CLunexString::npos) {
      // A picture that could not be made leaves the image-error text as the value, which is shown.
      (void)FormatValue(value, variable.format.empty() ? m_currentNumberFormat : variable.format);
      return InsertValue(value, placeholder.start, placeholder.length, translate);
    }
    // A row condition: "0" drops its row, anything else only the placeholder.
    if (value == "0") return KillRow(placeholder.start, placeholder.start + placeholder.length);
    m_document.erase(placeholder.start, placeholder.length);
    return placeholder.start;
  }
  CLunexString value;
  if (CQNSStore::GetString(ProgramVariablePath(variable), value)) {
    // A picture that could not be made leaves the image-error text as the value, which is shown.
    (void)FormatValue(value, variable.format);
    return InsertValue(value, placeholder.start, placeholder.length, translate);
  }
  const size_t next = InsertValue(CLunexString(), placeholder.start, placeholder.length, translate);
  return m_killRowOnUndefinedValue ? KillRow(placeholder.start, next) : next;
}

// Blanks never count in an expression; a conditional is left, operator, right, "?", then, ":",
// else. A conditional with "?" and ":" but no operator before the "?" takes its then-branch when
// the text before the "?" resolves to a value other than "" and "0".
CLunexString RTFTemplate::Resolve(const CLunexString& expression, int depth) {
  if (depth >= kMaxRTFExpressionDepth) {
    QNLogTrace::GetInstance().GetStream()
        << "[RTFTemplate: expression nested too deeply: '" << expression << "']\n";
    return {};
  }
  CLunexString text = expression;
  std::erase(text, ' ');
  const SComparison comparison = FindRtfComparison(text);
  const size_t question = text.find('?');
  const size_t colon = text.find(':');
  if (comparison.position == CLunexString::npos && question == CLunexString::npos &&
      colon == CLunexString::npos)
    return ResolveVariable(expression, depth);
  if (question == CLunexString::npos || colon == CLunexString::npos || colon < question) return {};
  bool condition = false;
  if (comparison.position != CLunexString::npos && comparison.position < question) {
    const CLunexString left = Resolve(text.substr(0, comparison.position), depth + 1);
    const size_t rightStart = comparison.position + comparison.length;
    const CLunexString right = Resolve(text.substr(rightStart, question - rightStart), depth + 1);
    condition = CompareRtfOperands(comparison, left, right);
  } else {
    const CLunexString value = Resolve(text.substr(0, question), depth + 1);
    condition = !value.empty() && value != "0";
  }
  const CLunexString branch =
      condition ? text.substr(question + 1, colon - question - 1) : text.substr(colon + 1);
  return Resolve(branch, depth + 1);
}

// A literal, a variable of the table, or a text standing for itself (blanks kept).
CLunexString RTFTemplate::ResolveVariable(const CLunexString& expression, int depth) {
  CLunexString text = expression;
  std::erase(text, ' ');
  if (text.empty()) return {};
  if (text[0] == '\'') return text.size() >= 2 ? text.substr(1, text.size() - 2) : CLunexString();
  const auto entry = m_variables.find(text);
  if (entry == m_variables.end()) {
    m_currentNumberFormat.clear();
    return expression;
  }
  const SVariable& variable = entry->second;
  if (m_dialogVariables != nullptr && (variable.context == "DLGVAR" || variable.context == "MASKE")) {
    const auto found = m_dialogVariables->find(variable.programVariable);
    const CLunexString value = found != m_dialogVariables->end() ? found->second : CLunexString();
    return variable.context == "DLGVAR" ? value : Resolve(value, depth + 1);
  }
  if (FindRtfComparison(variable.programVariable).position == CLunexString::npos) {
    m_currentNumberFormat = variable.format;
    // An absent key reads as the empty text.
    return CQNSStore::GetStringOr(ProgramVariablePath(variable), "");
  }
  return Resolve(variable.programVariable, depth + 1);
}
