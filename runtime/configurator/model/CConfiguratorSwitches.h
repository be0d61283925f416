// CConfiguratorSwitches.h - the process-wide switches of the configurator.
//
// The host reads the "CATALOG.CONFIG." keys at start-up and sets these once; conditions, value
// conditions and automatic selection read them on every evaluation. Like all configurator work
// they are used from the one thread that serves catalogue requests and are not locked.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CConfiguratorSwitches {
public:
  // The state bits a false value condition sets on its value.
  static constexpr uint32_t kEffectHide = 0x04000000u;
  static constexpr uint32_t kEffectDisable = 0x00400000u;

  // Value conditions and their re-evaluation during automatic selection; on at start.
  static void SetConditionsOn(bool on);
  static bool AreConditionsOn();
  // The conditions switch of a CATALOG.CONFIG.DISABLECONDITIONS text: off only for "false" in
  // any letter case.
  static bool ConditionsOnForText(const CLunexString& text);
  // Sets the conditions switch from the store's CATALOG.CONFIG.DISABLECONDITIONS (on without it);
  // the host calls it at start-up.
  static void LoadConditionsSwitch();
  // The condition-effect word (kEffectHide, kEffectDisable or both); 0 at start, which leaves
  // value conditions without effect.
  static void SetConditionEffectFlags(uint32_t flags);
  static uint32_t GetConditionEffectFlags();
  // Conditions whose left operand has no value count as true; off at start.
  static void SetIgnoreUnassignedAttributes(bool on);
  static bool IsIgnoringUnassignedAttributes();
  // CATALOG.CONFIG.DISABLEBOM: bills of materials are neither linked nor recomputed; off at start.
  static void SetBomDisabled(bool on);
  static bool IsBomDisabled();
  // The item name of an attribute's raw value that conditions read; "RAW" at start.
  static void SetRawItemName(const CLunexString& name);
  static const CLunexString& GetRawItemName();

  // ---- The grids' switches ----
  // CATALOG.CONFIG.NEXTREQUIREDATTRSTRATEGY: how the grids choose the row to mark (2: start at
  // the row last shown); 2 at start.
  static void SetNextRequiredAttributeStrategy(int strategy);
  static int GetNextRequiredAttributeStrategy();
  // The item of a value object whose text the grids show; empty at start, which the grids read
  // as "VALUE". Configuration debugging makes it "RAW".
  static void SetDisplayKey(const CLunexString& key);
  static const CLunexString& GetDisplayKey();
  // Labels shown as the translation of the attribute name (on at start) or as the name itself.
  static void SetLabelTranslation(bool on);
  static bool IsLabelTranslationOn();
  // CATALOG.PANTRA.VERSION "XP": the newer layout of radio buttons and check boxes; off at start.
  static void SetPantraXPLayout(bool on);
  static bool IsPantraXPLayout();
  // CATALOG.NOLEADINGDELIMINALIAS: image paths written without their leading "/"; off at start.
  static void SetNoLeadingDelimiterInAlias(bool on);
  static bool IsNoLeadingDelimiterInAlias();

  // The condition-effect word of a CATALOG.CONFIG.CONDITIONEFFECTFLAG text: parts separated by
  // '|', compared without case; "HIDE" and "HIDDEN" give kEffectHide, "DISABLE" kEffectDisable,
  // anything else nothing. An empty text or one without a known part gives kEffectHide.
  static uint32_t ParseConditionEffectFlags(const CLunexString& text);
};
