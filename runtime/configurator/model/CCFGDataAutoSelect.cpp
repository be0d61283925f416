// CCFGDataAutoSelect.cpp - value conditions and automatic selection of configuration data.
//
// After a page event the data settles: values whose conditions became false are hidden or
// disabled and dropped from the attributes that held them, and an AUTOSELECT attribute with one
// usable value left takes it. Each choice can make more conditions false, so the passes repeat
// until one changes nothing, or the pass limit stops conditions that keep flipping each other.
#include "configurator/model/CCFGData.h"

#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNRange.h"
#include "configurator/ConfiguratorLimits.h"
#include "configurator/model/CCondition.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "foundation/log/QNLogTrace.h"

bool CCFGData::EvaluateValueConditions(IQNContext* context) {
  const uint32_t effect = CConfiguratorSwitches::GetConditionEffectFlags();
  if (effect == 0) return true;
  for (const auto& [name, entry] : GetEntries()) {
    IQNObject* attribute = entry.GetObject();
    if (attribute == nullptr || IsChildObjectItem(attribute) || attribute->TestFlags(kAttributeDisabled))
      continue;
    auto* range = dynamic_cast<CQNRange*>(attribute->GetRange());
    if (range == nullptr) continue;
    for (int i = 0; i < range->GetSize(); ++i) {
      CVariant& element = *range->GetElement(i);
      IQNObject* elementObject = element.GetObject();
      IQNCondition* condition = GetObjectCondition(elementObject);
      if (condition == nullptr) continue;
      const bool allowed = condition->Evaluate(context);
      // The effect word holds state bits only, which the bit operation always takes.
      (void)element.SetStateFlags(effect, !allowed);
      if (allowed) continue;
      CVariant current;
      CVariant elementValue;
      if (attribute->GetValue("RAW", current, nullptr) &&
          elementObject->GetValue("RAW", elementValue, nullptr) && current == elementValue) {
        // An attribute whose value is no longer allowed loses it; it may refuse, then it keeps it.
        (void)attribute->SetValueText("RAW", "", nullptr);
      }
    }
  }
  return true;
}

int CCFGData::AutoSelect(IQNContext* context, int depth) {
  if (context != nullptr) context->ObjectRef("CFGDATA_THIS") = this;
  int total = 0;
  int passes = 0;
  for (;;) {
    bool changed = false;
    for (const auto& [name, entry] : GetEntries()) {
      IQNObject* attribute = entry.GetObject();
      if (attribute == nullptr || IsChildObjectItem(attribute)) continue;
      if (!attribute->AutoSelect()) continue;
      ++total;
      changed = true;
      // The conditions report through the context; the selection made stands.
      if (CConfiguratorSwitches::AreConditionsOn()) (void)EvaluateValueConditions(context);
    }
    if (!changed) break;
    if (++passes >= kMaxAutoSelectPasses) {
      QNLogTrace::GetInstance().GetStream()
          << "[CCFGData::AutoSelect : loop counter in condition evaluation and autoselect exceeds limit! "
             "Check for inconsistencies in conditions and AUTOSELECT-Flag!]\n";
      break;
    }
  }
  if (depth != 0) {
    for (CCFGData* child : ChildData()) total += child->AutoSelect(context, depth - 1);
  }
  return total;
}
