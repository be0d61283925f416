// ACachedTechnicalSearchData.cpp - the owned cache map.
#include "selection-client/search/ACachedTechnicalSearchData.h"

// Keeps one owned cache per key in an ordered map: AddCache files a cache, FindCache lends it
// without giving up ownership, and a copy clones each one, so two objects never hold a cache that
// either could delete under the other.
ACachedTechnicalSearchData::ACachedTechnicalSearchData(const ACachedTechnicalSearchData& other)
    : ABaseTechnicalSearchData(other) {
  for (const auto& [key, cache] : other.m_caches) m_caches.emplace(key, cache->Clone());
}

bool ACachedTechnicalSearchData::IsEqual(const ABaseTechnicalSearchData* other) const {
  return other != nullptr && IsEqualTechnicalValues(*other);
}

ABaseTechnicalSearchDataCache* ACachedTechnicalSearchData::FindCache(const CLunexString& key) const {
  auto found = m_caches.find(key);
  return found == m_caches.end() ? nullptr : found->second.get();
}

void ACachedTechnicalSearchData::AddCache(const CLunexString& key, ABaseTechnicalSearchDataCache* cache) {
  if (key.IsEmpty() || cache == nullptr) return;
  std::unique_ptr<ABaseTechnicalSearchDataCache>& stored = m_caches[key];
  // Resetting to the pointer already held would delete the cache and leave the map pointing at it.
  if (stored.get() != cache) stored.reset(cache);
}
