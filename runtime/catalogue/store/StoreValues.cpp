// StoreValues.cpp - text rules, copies and ownership of the store's typed values.
#include "catalogue/store/StoreValues.h"

#include "platform/text/AsciiText.h"

#include <locale.h>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/IQNObject.h"

namespace {

// Turns store values into text and back, copies them and frees what they own, one group of methods
// per payload type. Text that comes in goes through the static ReadText readers, which FromText
// calls with the value's own payload, so a number text that does not parse leaves the old number
// in place. Technical values split off the unit and reuse the double reader. Clone hands the
// caller a new value with its own payload; for a child node it copies the whole tree below,
// working through a list of nodes instead of calling itself.
bool IsStoreValueSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The "C" locale for strtod_l, made once; never freed, since values may be read until exit.
locale_t StoreValueCLocale() {
  // A function-local static is initialised once, on the first call, even when several threads
  // arrive together.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

// --- CQNSAlias ---

CQNSAlias::CQNSAlias(CQNSTextArg target) { SetTarget(target); }

void CQNSAlias::SetTarget(CQNSTextArg target) {
  // The parsed keys and the text are replaced together, since path walks use the one and ToText
  // returns the other.
  m_target = QNSKeyList(target);
  m_targetText = CString(target.View());
}

// --- Texts ---

std::unique_ptr<IQNGeneralValue> QNGeneralValue<CLunexString>::Clone() const {
  return std::make_unique<QNGeneralValue<CLunexString>>(m_value);
}

bool QNGeneralValue<CLunexString>::FromText(std::string_view text) { return ReadText(text, m_value); }

bool QNGeneralValue<CLunexString>::ToText(CLunexString& out) const {
  out = m_value;
  return true;
}

bool QNGeneralValue<CLunexString>::ReadText(std::string_view text, CLunexString& out) {
  out.assign(text);
  return true;
}

// --- Ints ---

std::unique_ptr<IQNGeneralValue> QNGeneralValue<int>::Clone() const {
  return std::make_unique<QNGeneralValue<int>>(m_value);
}

bool QNGeneralValue<int>::ToText(CLunexString& out) const {
  // The longest int text, "-2147483648", has 11 characters, so to_chars cannot run out of room. It
  // writes no terminator; result.ptr marks the end.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, m_value);
  out.assign(digits, result.ptr);
  return true;
}

bool QNGeneralValue<int>::ReadText(std::string_view text, int& value) {
  size_t pos = 0;
  while (pos < text.size() && IsStoreValueSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // Texts such as "", "-", "abc" or "- 5" end here with value untouched, because a digit must
  // follow the optional sign directly.
  if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return true;
  int64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    magnitude = magnitude * 10 + (text[pos] - '0');
    // The cap is 2147483648, one above INT_MAX, so the next round reaches at most 21474836489 and
    // an endless run of digits never overflows 64 bits.
    if (magnitude > static_cast<int64_t>(INT_MAX) + 1) magnitude = static_cast<int64_t>(INT_MAX) + 1;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  // "2147483648" becomes 2147483647 while "-2147483648" stays exact. Characters after the digits
  // are ignored: "12abc" gives 12.
  value = static_cast<int>(std::clamp<int64_t>(signedValue, INT_MIN, INT_MAX));
  return true;
}

// --- Doubles ---

std::unique_ptr<IQNGeneralValue> QNGeneralValue<double>::Clone() const {
  return std::make_unique<QNGeneralValue<double>>(m_value);
}

bool QNGeneralValue<double>::ToText(CLunexString& out) const {
  char digits[40];
  // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 is written as "0.3". Reading the
  // text back may therefore give a slightly different double.
  const auto result = std::to_chars(digits, digits + sizeof digits, m_value, std::chars_format::general, 15);
  out.assign(digits, result.ptr);
  return true;
}

bool QNGeneralValue<double>::ReadText(std::string_view text, double& value) {
  // strtod_l would find no number here and the old value would stay, so the reset to 0.0 needs its
  // own branch. The int reader has none and keeps its value.
  if (text.empty()) {
    value = 0.0;
    return true;
  }
  // strtod_l needs a terminated text; store texts are short, so this copy is cheap and only runs
  // when a getter converts between kinds.
  const std::string terminated(text);
  char* end = nullptr;
  const double parsed = strtod_l(terminated.c_str(), &end, StoreValueCLocale());
  // end stays at the start when nothing was read. Text after a number does not matter: "2.5mm"
  // gives 2.5.
  if (end != terminated.c_str()) value = parsed;
  return true;
}

// --- Bools ---

std::unique_ptr<IQNGeneralValue> QNGeneralValue<bool>::Clone() const {
  return std::make_unique<QNGeneralValue<bool>>(m_value);
}

bool QNGeneralValue<bool>::ToText(CLunexString& out) const {
  out = m_value ? "true" : "false";
  return true;
}

bool QNGeneralValue<bool>::ReadText(std::string_view text, bool& value) {
  // Any other text, the empty one and " true" included, gives false, so the old value never
  // survives as it can with numbers.
  value = EqualsNoCaseAscii(text, "true") || text == "1";
  return true;
}

// --- Technical values ---

QNGeneralValue<CQNTechvalue>::QNGeneralValue(const CQNTechvalue& value)
    : m_value(std::make_unique<CQNTechvalue>(value)) {}

// Defined here because the unique_ptr needs the complete CQNTechvalue to delete it, and the header
// only declares the class.
QNGeneralValue<CQNTechvalue>::~QNGeneralValue() = default;

std::unique_ptr<IQNGeneralValue> QNGeneralValue<CQNTechvalue>::Clone() const {
  return std::make_unique<QNGeneralValue<CQNTechvalue>>(*m_value);
}

const std::type_info& QNGeneralValue<CQNTechvalue>::GetTypeInfo() const { return typeid(CQNTechvalue); }

bool QNGeneralValue<CQNTechvalue>::FromText(std::string_view text) {
  size_t pos = 0;
  // Only the space separates words, and words after the second are ignored.
  auto nextWord = [&text, &pos]() {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    return text.substr(start, pos - start);
  };
  const std::string_view number = nextWord();
  const std::string_view unit = nextWord();
  if (!unit.empty()) m_value->SetUnit(CLunexString(unit.data(), unit.size()));
  double parsed = m_value->GetValue(CLunexString());
  // A number text that does not read keeps the value the technical value had.
  (void)QNGeneralValue<double>::ReadText(number, parsed);
  m_value->SetValue(parsed);
  return true;
}

bool QNGeneralValue<CQNTechvalue>::ToText(CLunexString& out) const {
  out = m_value->ToDisplayText();
  return true;
}

CQNTechvalue* GetStoredTechvalue(IQNGeneralValue* value) {
  // The result points into the store value, so it must not be used after that value is replaced or
  // erased.
  auto* held = AsStoreValue<CQNSTechValue>(value);
  return held != nullptr ? &held->Get() : nullptr;
}

bool CopyStoredTechvalue(const IQNGeneralValue* value, CQNTechvalue& out) {
  // The kind check also makes the cast below valid, and it runs before out is touched.
  if (value == nullptr || value->GetKind() != kNodeTechvalue) return false;
  out = static_cast<const CQNSTechValue*>(value)->Get();
  return true;
}

// --- Aliases ---

std::unique_ptr<IQNGeneralValue> QNGeneralValue<CQNSAlias>::Clone() const {
  return std::make_unique<QNGeneralValue<CQNSAlias>>(m_value);
}

bool QNGeneralValue<CQNSAlias>::FromText(std::string_view text) {
  m_value.SetTarget(text);
  return true;
}

bool QNGeneralValue<CQNSAlias>::ToText(CLunexString& out) const {
  out = m_value.GetTargetText().Str();
  return true;
}

// --- Object references ---

QNGeneralValue<IQNObject*>::~QNGeneralValue() {
  // After Release the flag is false, so an object handed on is not destroyed a second time here.
  if (m_owned && m_object != nullptr) CQNObjectFactory::Instance().Destroy(m_object);
}

std::unique_ptr<IQNGeneralValue> QNGeneralValue<IQNObject*>::Clone() const {
  if (m_object == nullptr) return nullptr;
  IQNObject* copy = m_object->Clone();
  if (copy == nullptr) return nullptr;
  // The copy is owned even when this reference only refers, because nobody else holds the fresh
  // clone.
  return std::make_unique<QNGeneralValue<IQNObject*>>(copy, EStoreOwnership::Own);
}

bool QNGeneralValue<IQNObject*>::FromText(std::string_view text) {
  if (m_object == nullptr) return false;
  return m_object->SetValueText(CLunexString("VALUE"), CLunexString(text.data(), text.size()), nullptr);
}

bool QNGeneralValue<IQNObject*>::ToText(CLunexString& out) const {
  if (m_object == nullptr) return false;
  out = m_object->GetValueText(CLunexString("VALUE"), &CFormatStd::Instance(), nullptr);
  return true;
}

// --- Child nodes ---

QNGeneralValue<QNSStorageMap>::QNGeneralValue() : m_map(std::make_shared<QNSStorageMap>()) {}

int QNGeneralValue<QNSStorageMap>::GetKind() const { return m_map->GetNodeKind(); }

std::unique_ptr<IQNGeneralValue> QNGeneralValue<QNSStorageMap>::Clone() const {
  auto copy = std::make_unique<QNGeneralValue<QNSStorageMap>>();
  // One work item per node still to copy, so the depth of the tree costs no stack.
  std::vector<std::pair<const QNSStorageMap*, QNSStorageMap*>> work{{m_map.get(), &copy->Map()}};
  while (!work.empty()) {
    const auto [source, target] = work.back();
    work.pop_back();
    for (const auto& [key, child] : source->GetChildren()) {
      if (const auto* node = AsStoreValue<CQNSNodeValue>(child.get())) {
        auto childCopy = std::make_unique<QNGeneralValue<QNSStorageMap>>();
        // Taken before the move. The map lives on the heap behind a shared_ptr, so this pointer
        // stays valid once target owns the child.
        QNSStorageMap* childTarget = &childCopy->Map();
        target->SetChild(key, std::move(childCopy));
        // The child is already attached but still empty; it is filled when its work item is taken.
        work.emplace_back(&node->Map(), childTarget);
      } else if (std::unique_ptr<IQNGeneralValue> leafCopy = child->Clone()) {
        // A leaf whose Clone gives null, such as a null object reference, is left out and the rest
        // is still copied.
        target->SetChild(key, std::move(leafCopy));
      }
    }
  }
  return copy;
}
