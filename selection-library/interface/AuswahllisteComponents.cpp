// AuswahllisteComponents.cpp - the additional components of products, and the small table and
// text routines the list run and the row builders share.
//
// The component rules are a table of product prefixes, sub-code tests and component entries
// whose codes are roles of the product-code table. A product's first seven characters pick the
// rule; the rule's sub-code test picks one of its choices, and a product no choice fits gets no
// entry, so the component list can be shorter than the product list.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/SafeArray.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <vector>

namespace {

constexpr const char* kSourceComponents = "Corvane.Auswahlliste";
constexpr size_t kComponentPrefixLength = 7;

const std::u16string& ComponentCode(const char* role) { return CProductCodeTable::OfProcess().Code(role); }

// One choice of a rule: the sub-codes that select it (none: always) and the entries it appends
// (a null role is the empty entry, no component).
struct SComponentChoice {
  std::vector<const char*> subCodes;
  std::vector<const char*> entries;
  // The product is entered a second time so that it has one entry per component.
  bool productTwice = false;
};

struct SComponentRule {
  std::vector<const char*> prefixes;
  // Characters position..position+length-1 (from 1) hold the sub-code.
  size_t position = 0;
  size_t length = 0;
  std::vector<SComponentChoice> choices;
};

const std::vector<SComponentRule>& ComponentRules() {
  static const std::vector<SComponentRule> kRules = {
      {{"Component.Compact"},
       9,
       3,
       {{{"Component.C1.Rating1", "Component.C1.Rating2"}, {nullptr}},
        {{"Component.C2.Rating"}, {"Component.Choke"}},
        {{"Component.C3.Rating"}, {"Component.Choke", "Component.ChokeFilter"}, true}}},
      {{"Component.C4.Prefix"}, 10, 3, {{{"Component.C4.Code"}, {"Component.FilterB"}}}},
      {{"Component.C5.1", "Component.C5.2", "Component.C5.3", "Component.C5.4", "Component.C5.5",
        "Component.C5.6", "Component.C5.7", "Component.C5.8", "Component.C5.9", "Component.C5.10"},
       0,
       0,
       {{{}, {"Component.Filter"}}}},
      {{"Component.C6.Prefix"},
       11,
       4,
       {{{"Component.C6.Current1", "Component.C6.Current2", "Component.C6.Current3"}, {"Component.Filter"}}}},
      {{"Component.C7.Prefix"},
       11,
       4,
       {{{"Component.C7.Current1", "Component.C7.Current2"}, {"Component.Filter"}}}},
  };
  return kRules;
}

bool ComponentRuleHoldsPrefix(const SComponentRule& rule, std::u16string_view prefix) {
  for (const char* role : rule.prefixes) {
    if (prefix == ComponentCode(role)) return true;
  }
  return false;
}

// The choice the product's sub-code selects in the first rule of its prefix; null when no rule
// has the prefix or the sub-code fits none of its choices.
const SComponentChoice* ComponentChoiceOf(std::u16string_view product) {
  const std::u16string_view prefix = product.substr(0, kComponentPrefixLength);
  for (const SComponentRule& rule : ComponentRules()) {
    if (!ComponentRuleHoldsPrefix(rule, prefix)) continue;
    const std::u16string_view subCode = rule.position - 1 < product.size()
                                            ? product.substr(rule.position - 1, rule.length)
                                            : std::u16string_view();
    for (const SComponentChoice& choice : rule.choices) {
      if (choice.subCodes.empty()) return &choice;
      for (const char* role : choice.subCodes) {
        if (subCode == ComponentCode(role)) return &choice;
      }
    }
    return nullptr;
  }
  return nullptr;
}

// The basic runtime's Split: the empty text gives no part at all.
std::vector<std::u16string> SplitAtColons(std::u16string_view text) {
  std::vector<std::u16string> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  for (size_t colon = text.find(u':'); colon != std::u16string_view::npos; colon = text.find(u':', start)) {
    parts.emplace_back(text.substr(start, colon - start));
    start = colon + 1;
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

std::u16string JoinWithColons(const std::vector<std::u16string>& parts) {
  std::u16string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += u':';
    text += parts[i];
  }
  return text;
}

// A one-dimensional array of texts from 0.
SAFEARRAY* NewTextArray(const std::vector<std::u16string>& texts) {
  CSafeArrayPtr array(SafeArrayCreateVector(VT_BSTR, 0, static_cast<uint32_t>(texts.size())));
  if (!array) throw std::bad_alloc();
  for (size_t i = 0; i < texts.size(); ++i) {
    const int32_t index = static_cast<int32_t>(i);
    CBstr text(texts[i]);
    RaiseIfAutomationFailed(SafeArrayPutElement(array.Get(), &index, text.Get()));
  }
  return array.Detach();
}

// The number of columns of a table: a column outside them raises subscript out of range.
void RequireTableColumn(const SAFEARRAY* table, int32_t column) {
  int32_t lowest = 0;
  int32_t highest = -1;
  if (table == nullptr || SafeArrayGetDim(table) != 2 || FAILED(SafeArrayGetLBound(table, 2, &lowest)) ||
      FAILED(SafeArrayGetUBound(table, 2, &highest)) || column < lowest || column > highest)
    RaiseRuntimeError(kErrorSubscriptOutOfRange);
}

}  // namespace

std::vector<std::u16string> CAuswahlliste::ComponentsOfProducts(std::u16string& prods) {
  const std::vector<std::u16string> products = SplitAtColons(prods);
  std::vector<std::u16string> listed;
  std::u16string components;
  for (const std::u16string& product : products) {
    listed.push_back(product);
    const SComponentChoice* choice = ComponentChoiceOf(product);
    if (choice == nullptr) continue;
    for (const char* role : choice->entries) {
      if (role != nullptr) components += ComponentCode(role);
      components += u':';
    }
    if (choice->productTwice) listed.push_back(product);
  }
  if (!components.empty() && components.back() == u':') components.pop_back();
  prods = JoinWithColons(listed);
  return SplitAtColons(components);
}

HRESULT CAuswahlliste::GeneriereZusatz(BSTR* prods, VARIANT* arrzusatz) {
  return RunComMethod(kSourceComponents, [&] {
    RequireResultPointer(arrzusatz);
    std::u16string products = TextOfReferenceArgument(prods);
    CSafeArrayPtr components(NewTextArray(ComponentsOfProducts(products)));
    StoreChangedTextIntoArgument(prods, products);
    RaiseIfAutomationFailed(VariantClear(arrzusatz));
    arrzusatz->vt = VT_ARRAY | VT_BSTR;
    arrzusatz->parray = components.Detach();
  });
}

// ---- table routines ----

double CAuswahlliste::MaxTabellenzeile(const SAFEARRAY* table, int32_t column) {
  RequireTableColumn(table, column);
  double largest = 0.0;
  for (int32_t row = 0, last = DoubleTableLastRow(table); row <= last; ++row) {
    const double value = DoubleTableCell(table, row, column);
    if (value > largest) largest = value;
  }
  return largest;
}

int32_t CAuswahlliste::SucheTabellenindex(const SAFEARRAY* table, int32_t column, double value, bool mode) {
  RequireTableColumn(table, column);
  const int32_t last = DoubleTableLastRow(table);
  if (!mode) {
    for (int32_t row = 0; row <= last; ++row) {
      if (DoubleTableCell(table, row, column) == value) return row;
    }
  }
  for (int32_t row = 0; row <= last; ++row) {
    const double cell = DoubleTableCell(table, row, column);
    if (cell == value) return row;
    if (cell > value) return row - 1;
  }
  return last;
}

// ---- type codes ----

bool CAuswahlliste::IsSeriesVariantTwo(std::u16string_view typeCode, const char* seriesRole) {
  const bool series = typeCode.substr(0, 3) == CProductCodeTable::OfProcess().Code(seriesRole);
  // A code without a twelfth character is simply not of the variant.
  const bool variant = typeCode.size() >= 12 && typeCode[11] == u'2';
  return series && variant;
}

bool CAuswahlliste::MotorHasFieldWeakeningData() const {
  return IsSeriesVariantTwo(m_motor, "FieldWeakening.Series");
}

// ---- texts ----

std::u16string CAuswahlliste::KuehlartKennbuchstabe() const {
  switch (m_coolingType) {
    case ctnone:
      return u"N";
    case ctsurface:
      return u"S";
    case ctliquid:
      return u"F";
    default:
      return std::u16string();
  }
}

std::u16string CAuswahlliste::BildeSpannungstext(std::u16string_view,
                                                 std::u16string_view toleranceText) const {
  // Regenerative converters always state the lower tolerance; the regenerative supplies state
  // none, their designation already spans the mains range.
  if (m_versorgung.starts_with(ComponentCode("Supply.S2.Family"))) return m_netzbezeichnung + u" (-5%)";
  if (m_versorgung.starts_with(ComponentCode("Supply.S1.Family"))) return m_netzbezeichnung;
  return m_netzbezeichnung + u" (" + std::u16string(toleranceText) + u"%)";
}
