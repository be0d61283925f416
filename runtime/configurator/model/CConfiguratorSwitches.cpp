// CConfiguratorSwitches.cpp - the process-wide switches of the configurator.
#include "configurator/model/CConfiguratorSwitches.h"

#include <strings.h>

#include "catalogue/store/CQNSStore.h"

namespace {

// These switches are plain process-wide variables without a lock, so a change applies to every
// session at once.
bool g_conditionsOn = true;
uint32_t g_conditionEffectFlags = 0;
bool g_ignoreUnassignedAttributes = false;
bool g_bomDisabled = false;
int g_nextRequiredAttributeStrategy = 2;
bool g_labelTranslation = true;
bool g_pantraXPLayout = false;
bool g_noLeadingDelimiterInAlias = false;

// The text lives inside a function so that it is built on first use and is ready even for code
// that runs during static initialisation.
CLunexString& RawItemNameSwitch() {
  static CLunexString name = "RAW";
  return name;
}

CLunexString& DisplayKeySwitch() {
  static CLunexString key;
  return key;
}

}  // namespace

void CConfiguratorSwitches::SetConditionsOn(bool on) { g_conditionsOn = on; }

bool CConfiguratorSwitches::ConditionsOnForText(const CLunexString& text) {
  return strcasecmp(text.c_str(), "false") != 0;
}

// Copies the setting from the store into the switch; a later change in the store has no effect
// until this is called again.
void CConfiguratorSwitches::LoadConditionsSwitch() {
  const CLunexString text = CQNSStore::GetStringOr("CATALOG.CONFIG.DISABLECONDITIONS", "");
  SetConditionsOn(ConditionsOnForText(text));
}
bool CConfiguratorSwitches::AreConditionsOn() { return g_conditionsOn; }
// Stores the flags as given, 0 included; the fallback to hiding is applied only by
// ParseConditionEffectFlags.
void CConfiguratorSwitches::SetConditionEffectFlags(uint32_t flags) { g_conditionEffectFlags = flags; }
uint32_t CConfiguratorSwitches::GetConditionEffectFlags() { return g_conditionEffectFlags; }
void CConfiguratorSwitches::SetIgnoreUnassignedAttributes(bool on) { g_ignoreUnassignedAttributes = on; }
// While this is on, CCondition::Compare answers true for any left side without a value, whatever
// the operator.
bool CConfiguratorSwitches::IsIgnoringUnassignedAttributes() { return g_ignoreUnassignedAttributes; }
void CConfiguratorSwitches::SetBomDisabled(bool on) { g_bomDisabled = on; }
bool CConfiguratorSwitches::IsBomDisabled() { return g_bomDisabled; }
void CConfiguratorSwitches::SetRawItemName(const CLunexString& name) { RawItemNameSwitch() = name; }
// The reference is to the switch itself, so a text kept by reference changes with the next
// SetRawItemName. Condition operands use this name to find an attribute's raw value.
const CLunexString& CConfiguratorSwitches::GetRawItemName() { return RawItemNameSwitch(); }
void CConfiguratorSwitches::SetNextRequiredAttributeStrategy(int strategy) {
  g_nextRequiredAttributeStrategy = strategy;
}
int CConfiguratorSwitches::GetNextRequiredAttributeStrategy() { return g_nextRequiredAttributeStrategy; }
void CConfiguratorSwitches::SetDisplayKey(const CLunexString& key) { DisplayKeySwitch() = key; }
const CLunexString& CConfiguratorSwitches::GetDisplayKey() { return DisplayKeySwitch(); }
void CConfiguratorSwitches::SetLabelTranslation(bool on) { g_labelTranslation = on; }
bool CConfiguratorSwitches::IsLabelTranslationOn() { return g_labelTranslation; }
void CConfiguratorSwitches::SetPantraXPLayout(bool on) { g_pantraXPLayout = on; }
bool CConfiguratorSwitches::IsPantraXPLayout() { return g_pantraXPLayout; }
void CConfiguratorSwitches::SetNoLeadingDelimiterInAlias(bool on) { g_noLeadingDelimiterInAlias = on; }
bool CConfiguratorSwitches::IsNoLeadingDelimiterInAlias() { return g_noLeadingDelimiterInAlias; }

uint32_t CConfiguratorSwitches::ParseConditionEffectFlags(const CLunexString& text) {
  uint32_t flags = 0;
  size_t start = 0;
  // "HIDE|DISABLE" has 12 characters: the parts are 0 to 4 and 5 to 12, then start becomes 13 and
  // the loop ends. An empty text passes once with an empty part.
  while (start <= text.size()) {
    size_t end = text.find('|', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    // Case does not matter but blanks do: "HIDE | DISABLE" yields "HIDE " and " DISABLE", and
    // neither matches. Unknown parts are skipped.
    if (strcasecmp(part.c_str(), "HIDE") == 0 || strcasecmp(part.c_str(), "HIDDEN") == 0)
      flags |= kEffectHide;
    if (strcasecmp(part.c_str(), "DISABLE") == 0) flags |= kEffectDisable;
    start = end + 1;
  }
  // The answer is never 0: a text without a known word means hiding, while "DISABLE" alone gives
  // only that flag.
  return flags != 0 ? flags : kEffectHide;
}
