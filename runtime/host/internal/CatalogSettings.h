// CatalogSettings.h - reading the catalogue's settings from the value store, as start-up does.
//
// Every start-up setting is a value the initialisation script left under "CATALOG."; an absent
// key reads as the empty text or false, which is each setting's default.
#pragma once

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexString.h"

inline CLunexString CatalogText(const CLunexString& key) { return CQNSStore::GetStringOr(key, ""); }

[[nodiscard]] inline bool CatalogBool(const char* key) {
  bool value = false;
  // An absent key is false, which the failed getter leaves.
  (void)CQNSStore::GetBool(key, value);
  return value;
}

[[nodiscard]] inline bool CatalogEqualsNoCase(const CLunexString& text, const char* other) {
  return text.CompareNoCase(other) == 0;
}
