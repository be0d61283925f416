// NamedValues.h - the lookup of one named value, shared by the controllers and data blocks.
#pragma once

#include "catalogue/objects/CQNContainer.h"

// The entry held under exactly this name (no dotted path), null when there is none.
[[nodiscard]] inline const CVariant* FindNamedValue(const CQNContainer& values, const CLunexString& name) {
  const CQNContainer::CEntryMap& entries = values.GetEntries();
  const auto found = entries.find(name);
  return found != entries.end() ? &found->second : nullptr;
}

// The entry of the name replaced by the value (an owned object held there is deleted first).
inline void ReplaceNamedValue(CQNContainer& values, const CLunexString& name, const CVariant& value) {
  values.Erase(name);
  // A plain value under a plain name is always taken.
  (void)values.SetValue(name, value, nullptr);
}
