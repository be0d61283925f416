// CCondition.cpp - evaluation, comparison, operand resolution and dumps of conditions.
#include "configurator/model/CCondition.h"

#include <map>

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/ConfiguratorLimits.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/CQNConditionServer.h"
#include "configurator/model/internal/ConfiguratorDatabase.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/ServerMessages.h"
#include "foundation/text/RegexKit.h"

namespace {

// Positions of the condition's columns in a row of the complex query.
constexpr int kLeftExpressionColumn = 8;
// These columns are read by position, so the complex query must keep its column order or Load
// fills the condition with the wrong texts.
constexpr int kOperatorColumn = 9;
constexpr int kRightExpressionColumn = 10;

// LIKE patterns compiled so far, by pattern text, at most kMaxCachedLikePatterns.

const std::map<CLunexString, int>& ConditionOperatorTable() {
  // Each operator has symbol, digit and LOG_ spellings. The digits are database codes and differ
  // from the class constants: "3" loads as kLess, which is 1, and "5" as kGreaterOrEqual, which is
  // 4. Keys must be upper case because OperatorCode looks up an upper-cased text.
  static const std::map<CLunexString, int> table = {
      {"=", CCondition::kEqual},
      {"1", CCondition::kEqual},
      {"LOG_EQ", CCondition::kEqual},
      {"<", CCondition::kLess},
      {"3", CCondition::kLess},
      {"LOG_LT", CCondition::kLess},
      {"<=", CCondition::kLessOrEqual},
      {"=<", CCondition::kLessOrEqual},
      {"4", CCondition::kLessOrEqual},
      {"LOG_LE", CCondition::kLessOrEqual},
      {">", CCondition::kGreater},
      {"6", CCondition::kGreater},
      {"LOG_GT", CCondition::kGreater},
      {">=", CCondition::kGreaterOrEqual},
      {"=>", CCondition::kGreaterOrEqual},
      {"5", CCondition::kGreaterOrEqual},
      {"LOG_GE", CCondition::kGreaterOrEqual},
      {"!=", CCondition::kNotEqual},
      {"<>", CCondition::kNotEqual},
      {"2", CCondition::kNotEqual},
      {"LOG_NE", CCondition::kNotEqual},
      {"LIKE", CCondition::kLike},
      {"8", CCondition::kLike},
      {"LOG_LIKE", CCondition::kLike},
  };
  return table;
}

// The reference points into the cache and holds only until a call that empties it, so use it at
// once, as Compare does, and do not store it.
const CRegex& CompiledLikePattern(const CLunexString& pattern) {
  static std::map<CLunexString, CRegex> patterns;
  auto found = patterns.find(pattern);
  if (found != patterns.end()) return found->second;
  // A full cache is emptied as a whole, with no order of use kept; patterns still needed are
  // compiled again on their next use.
  if (patterns.size() >= kMaxCachedLikePatterns) patterns.clear();
  // The entry is made before compiling, so a pattern that fails stays cached and is not compiled
  // and logged again at each evaluation.
  CRegex& expression = patterns[pattern];
  // A pattern that does not compile is logged by the kit and matches nothing.
  (void)RegexCompile(pattern, expression);
  return expression;
}

// At least one character must lie between the delimiters: "$A$" passes, "$$" and a lone "$" do
// not. Callers can therefore cut off both ends without getting an empty name.
bool IsDelimitedBy(const CLunexString& text, char delimiter) {
  return text.size() >= 3 && text.front() == delimiter && text.back() == delimiter;
}

// Reports only in catalogue debug mode and changes no result; the evaluation goes on with the
// empty operand.
void WarnUnresolvedOperand(const char* format, const CLunexString& expression) {
  if (CRuntimeContext::Instance().IsCatalogDebug()) ServerMessage("CFG_RULES", format, expression.c_str());
}

// The value of a range element with its tag: an object element gives its key value.
CVariant RangeElementValue(const CVariant& element, IQNContext* context) {
  IQNObject* object = element.GetObject();
  return object != nullptr ? object->GetKeyValue(context) : element;
}

// True when a range holds the value in a selected element.
bool IsSelectedInRange(IQNObject* rangeObject, const CVariant& value) {
  // The cast also gives null for a null object, so callers may pass what GetObject answers without
  // a test.
  auto* range = dynamic_cast<CQNRange*>(rangeObject);
  if (range == nullptr) return false;
  const int position = range->IndexOf(value);
  // The position is passed on unchecked; the null test on the element is what covers a value
  // without an element in the range.
  const CVariant* element = range->GetElement(position);
  return element != nullptr && element->TestStateFlags(CVariant::kFlagSelected);
}

// A text inside a single-quoted literal of a dump. Pages evaluate dumps as script and the texts
// are the catalogue's, so no text may end its literal or break it across lines: a backslash goes
// before every backslash and quote, and control characters become \u00XX escapes, which keeps
// the text whole.
CLunexString ConditionDumpText(const CLunexString& text) {
  CLunexString out;
  out.reserve(text.size());
  for (const char ch : text) {
    if (ch == '\\' || ch == '\'' || ch == '"') {
      // The character itself follows the backslash, so O'Neil becomes O\'Neil.
      out += '\\';
      out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      constexpr char kHexDigits[] = "0123456789abcdef";
      out += "\\u00";
      out += kHexDigits[static_cast<unsigned char>(ch) >> 4];
      out += kHexDigits[static_cast<unsigned char>(ch) & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

// "{\n<kind>:\n[\n", the dumps of the parts (the last one's ",\n" removed), then "\n],\n".
template <class TPart>
CLunexString DumpConditionParts(const char* kind, const std::vector<TPart*>& parts, IQNContext* context) {
  CLunexString text = CLunexString("{\n") + kind + ":\n[\n";
  for (TPart* part : parts) {
    CLunexString partText;
    // Dumping a part evaluates it again, on top of the evaluation the caller made for its own
    // result.
    text += part->Dump(partText, context);
  }
  // Each part ends in ",\n", and the last comma has to go before the closing bracket. With no
  // parts the text ends in "[\n" and stays as it is.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ",\n") == 0) text.resize(text.size() - 2);
  text += "\n],\n";
  return text;
}

}  // namespace

// ---- CCondition ------------------------------------------------------------------------------

// Only builds the shared operator table before its first use.
CCondition::CCondition() { (void)ConditionOperatorTable(); }

// Only the case is evened out. A text with a blank in it, such as "< ", is not in the table and
// silently becomes equality.
int CCondition::OperatorCode(const CLunexString& operatorText) {
  CLunexString upper = operatorText;
  upper.MakeUpper();
  const auto& table = ConditionOperatorTable();
  auto found = table.find(upper);
  return found != table.end() ? found->second : kEqual;
}

// Dump passes the loaded operator, so the set membership codes, which have no text here, do not
// normally reach the "?".
const char* CCondition::OperatorDumpText(int code) {
  switch (code) {
    case kEqual:
      return "==";
    case kLess:
      return "<";
    case kLessOrEqual:
      return "<=";
    case kGreater:
      return ">";
    case kGreaterOrEqual:
      return ">=";
    case kNotEqual:
      return "!=";
    case kLike:
      return "like";
    default:
      return "?";
  }
}

bool CCondition::Load(CDBRecSet& recordSet) {
  if (recordSet.IsEof()) return false;
  m_leftExpression = ConfiguratorFieldText(recordSet, kLeftExpressionColumn);
  m_rightExpression = ConfiguratorFieldText(recordSet, kRightExpressionColumn);
  const CLunexString operatorText = ConfiguratorFieldText(recordSet, kOperatorColumn);
  m_operator = OperatorCode(operatorText);
  m_effectiveOperator = m_operator;
  // Tested before the dollar signs are cut off, so "$_undefined_$" names an operand and is not the
  // marker for a missing value.
  m_rightIsUndefined = m_rightExpression.CompareNoCase("_undefined_") == 0;
  m_rightIsConstant = true;
  // A right side such as "$WIDTH$" is a reference: it is stored as WIDTH and resolved at every
  // evaluation. Anything else is a constant.
  if (!m_rightIsUndefined && IsDelimitedBy(m_rightExpression, '$')) {
    m_rightExpression = m_rightExpression.substr(1, m_rightExpression.size() - 2);
    m_rightIsConstant = false;
  }
  // Makes the next evaluation parse the constant anew, so a condition loaded a second time does
  // not compare against the earlier row's value.
  m_rightParsed = false;
  // The count of replacements is not needed.
  (void)m_leftExpression.Replace("PARENT.", "OWNER.");
  (void)m_rightExpression.Replace("PARENT.", "OWNER.");
  return true;
}

bool CCondition::Evaluate(IQNContext* context) {
  // The previous evaluation may have left set membership here, which must not carry over to a
  // context where the attribute has a raw value.
  m_effectiveOperator = m_operator;
  CVariant left;
  // A left operand that is not found is only reported. It stays empty, and Compare applies its
  // rules for a left side without a value.
  if (!ResolveOperand(m_leftExpression, left, context)) {
    WarnUnresolvedOperand(
        "#Warning - CFG | 'CCondition::Evaluate': left-hand expression (%s) not found. Check spelling!\n",
        m_leftExpression);
  }
  if (m_rightIsConstant) {
    if (!m_rightParsed) {
      // Invariant 1: the type of the first left value decides for good. A text that does not
      // read as that type is kept as text, as a non-strict parse does.
      (void)m_rightConstant.Parse(left.GetType(), m_rightExpression.c_str(), false);
      // Set whatever the parse answered, so it runs once. It also runs when the left side is
      // empty, and then the type which that empty value carries is the one that stays.
      m_rightParsed = true;
    }
    return Compare(left, m_rightConstant);
  }
  CVariant right;
  // A right operand that is not found stays empty, which makes Compare answer true whenever the
  // left side has a value.
  if (!ResolveOperand(m_rightExpression, right, context)) {
    WarnUnresolvedOperand(
        "#Warning - CFG | 'CCondition::Evaluate': right-hand expression (%s) not found. Check spelling!\n",
        m_rightExpression);
  }
  return Compare(left, right);
}

// The form and the sources are tried in a fixed order: percent signs, then CFGDATA_THIS, then the
// session store. An operand found in the configuration data hides a session value of the same
// name. Both sides of a condition come through here, so either can change the effective operator.
bool CCondition::ResolveOperand(const CLunexString& text, CVariant& value, IQNContext* context) {
  const CLunexString* session = context != nullptr ? context->GetSession() : nullptr;
  if (IsDelimitedBy(text, '%')) {
    if (session == nullptr) return false;
    // For "%lang%" the key is the session followed by ".CFGSETTINGS.LANG". The name is
    // upper-cased, so the setting must be stored in upper case. A missing setting ends the search;
    // the other sources are not tried.
    CLunexString name = text.substr(1, text.size() - 2);
    name.MakeUpper();
    CLunexString setting;
    if (!CQNSStore::GetString(*session + ".CFGSETTINGS." + name, setting)) return false;
    value = CVariant(setting);
    return true;
  }
  IQNObject* data = context != nullptr ? context->FindObject("CFGDATA_THIS") : nullptr;
  CVariant found;
  if (data != nullptr && data->GetValue(text, found, context)) {
    IQNObject* attribute = found.GetObject();
    // Anything but an attribute is the operand itself; an attribute still has to be turned into
    // its chosen value below.
    if (attribute == nullptr || dynamic_cast<CQNAttribute*>(attribute) == nullptr) {
      value = found;
      return true;
    }
    const CLunexString& rawName = CConfiguratorSwitches::GetRawItemName();
    const CLunexString rawPath = text + "." + rawName;
    const CLunexString rawText = data->GetValueText(rawPath, nullptr, context);
    // For a multi-valued attribute a raw text wins. Without one the whole range becomes the
    // operand, and the comparison turns into a test for a selected element.
    if (attribute->TestFlags(CQNAttribute::kFlagMultiValued)) {
      if (!rawText.empty()) {
        if (!data->GetValue(rawPath, value, context)) value = CVariant();
      } else {
        value = CVariant(attribute->GetRange());
        // "=" becomes "is selected in" and "!=" becomes "is not selected in". Only the effective
        // operator changes, so the loaded one still serves the next evaluation and the dump.
        m_effectiveOperator = m_operator == kEqual ? kSelectedIn : kNotSelectedIn;
      }
      return true;
    }
    CVariant own;
    // No raw value: the empty value.
    (void)attribute->GetValue(rawName, own, context);
    auto* range = dynamic_cast<CQNRange*>(attribute->GetRange());
    // An attribute without a value of its own whose range has exactly one element is judged by
    // that element; with more elements the empty value stands.
    if (!own.TestStateFlags(CVariant::kFlagPresent) && range != nullptr && range->GetSize() == 1) {
      if (!rawText.empty()) {
        if (!data->GetValue(rawPath, value, context)) value = CVariant();
      } else {
        const CVariant& element = *range->GetElement(0);
        // An element that is not selected gives an empty value which keeps the element's type
        // bits. The attribute counts as unassigned, yet Evaluate can still parse the right
        // constant in the proper type.
        value = element.TestStateFlags(CVariant::kFlagSelected)
                    ? RangeElementValue(element, context)
                    : CVariant::FromTagWord(element.GetTagWord() &
                                            (CVariant::kTypeMask | CVariant::kFlagNumeric));
      }
      return true;
    }
    value = own;
    return true;
  }
  // Reached when there is no configuration data or it does not hold the text; the store is then
  // asked for the text below the session.
  if (session == nullptr) return false;
  return CQNSStore::GetObjectValue(*session + "." + text, value, context);
}

bool CCondition::Compare(const CVariant& left, const CVariant& right) {
  // The order of these tests is the rule: a missing left side is settled first, then the
  // "_undefined_" marker, then a missing right side. The operators below see two present values.
  if (!left.TestStateFlags(CVariant::kFlagPresent)) {
    if (CConfiguratorSwitches::IsIgnoringUnassignedAttributes()) return true;
    // With no left value, "= _undefined_" and "!= 5" are true, while "= 5" and "< 5" are false.
    return (m_effectiveOperator == kEqual && m_rightIsUndefined) ||
           (m_effectiveOperator == kNotEqual && !m_rightIsUndefined);
  }
  if (m_rightIsUndefined) return m_effectiveOperator == kNotEqual;
  if (!right.TestStateFlags(CVariant::kFlagPresent)) return true;
  switch (m_effectiveOperator) {
    case kEqual:
      return left == right;
    case kNotEqual:
      return left != right;
    case kLess:
      return left < right;
    case kLessOrEqual:
      return left <= right;
    case kGreater:
      return left > right;
    case kGreaterOrEqual:
      return left >= right;
    case kLike:
      return RegexIsMatch(left.ToString(-1), CompiledLikePattern(right.ToString(-1)));
    case kSelectedIn:
    case kNotSelectedIn: {
      // The range may be on either side and the left is looked at first. With no range at all
      // nothing counts as selected, so kSelectedIn is false and kNotSelectedIn true.
      bool selected = false;
      if (dynamic_cast<CQNRange*>(left.GetObject()) != nullptr) {
        selected = IsSelectedInRange(left.GetObject(), right);
      } else if (dynamic_cast<CQNRange*>(right.GetObject()) != nullptr) {
        selected = IsSelectedInRange(right.GetObject(), left);
      }
      return m_effectiveOperator == kSelectedIn ? selected : !selected;
    }
    default:
      return false;
  }
}

CLunexString CCondition::Dump(CLunexString& out, IQNContext* context) {
  // This is a full evaluation: if it is the condition's first, it also fixes the type of the right
  // constant.
  const bool result = Evaluate(context);
  // WIDTH, "<" and 100 give 'WIDTH < 100'. A reference has lost its dollar signs on loading, so it
  // looks the same as a constant here.
  out = "\t{ cond: '" + ConditionDumpText(m_leftExpression) + " " + OperatorDumpText(m_operator) + " " +
        ConditionDumpText(m_rightExpression) + "', val: " + (result ? "true" : "false") + " },\n";
  return out;
}

// ---- CConditionSet ---------------------------------------------------------------------------

bool CConditionSet::Evaluate(IQNContext* context) {
  // Stops at the first false condition; those after it are not resolved and report no missing
  // operands.
  for (CCondition* condition : m_conditions) {
    if (!condition->Evaluate(context)) return false;
  }
  return true;
}

CLunexString CConditionSet::Dump(CLunexString& out, IQNContext* context) {
  // Evaluate may stop early, but the dump then evaluates each condition, so results after the
  // first false one are shown too.
  const bool result = Evaluate(context);
  out =
      DumpConditionParts("condset", m_conditions, context) + "val: " + (result ? "true" : "false") + "\n},\n";
  return out;
}

// ---- CConditionComplex -----------------------------------------------------------------------

bool CConditionComplex::SetId(const CLunexString& id) {
  // Changes only the id; sets already loaded stay and are not read again for the new one.
  m_id = id;
  return true;
}

bool CConditionComplex::EnsureLoaded() {
  // Holding a set is the only sign of being loaded, so a complex that was found empty goes back to
  // the server each time.
  if (!m_sets.empty()) return true;
  return m_server != nullptr && m_server->LoadComplex(m_id, *this);
}

bool CConditionComplex::Evaluate(IQNContext* context) {
  // A rule that cannot be loaded does not restrict anything: it counts as met.
  if (!EnsureLoaded()) return true;
  for (CConditionSet* set : m_sets) {
    if (set->Evaluate(context)) return true;
  }
  return false;
}

CLunexString CConditionComplex::Dump(CLunexString& out, IQNContext* context) {
  // Cleared first, so that a complex without sets leaves no old text of the caller's behind.
  out.clear();
  if (!EnsureLoaded()) return out;
  const bool result = Evaluate(context);
  out = DumpConditionParts("condcompl", m_sets, context) + "ident: '" + ConditionDumpText(m_id) +
        "',\nval: " + (result ? "true" : "false") + "\n},\n";
  return out;
}

IQNCondition* GetObjectCondition(const IQNObject* object) {
  if (object == nullptr) return nullptr;
  // The cast is unchecked: whatever is filed as an object's condition must be a CConditionComplex.
  // Null stays null.
  return static_cast<CConditionComplex*>(object->GetCondition());
}
