// ACachedTechnicalSearchData.h - search data that keep the motor-dependent values per motor
// property in caches.
//
// Loads that include the motor's own inertia (the torque to accelerate the motor, say) depend on
// the motor, but only on one property of it; a cache of the family holds them once per distinct
// property and every candidate with that property shares it. The family tester names the key
// (GetDriveId, the drive's "DRIVE_CACHE_DATA_ID"); the simulated drive's key is
// "UNIQUE_ID_FOR_SIMULATED_DRIVE".
//
// Ownership: the map owns its caches. Replacing a cache deletes the old one, storing the same
// object again keeps it, clearing and destruction delete them all; a copy owns clones.
#pragma once

#include <map>
#include <memory>

#include "foundation/text/CLunexString.h"
#include "selection-client/search/ABaseSearchData.h"

class CSearchReport;

class ABaseTechnicalSearchDataCache {
public:
  virtual ~ABaseTechnicalSearchDataCache() = default;
  // A new cache of the same class with every value; owned by the caller.
  [[nodiscard]] virtual ABaseTechnicalSearchDataCache* Clone() const = 0;
  virtual void Trace(const CLunexString& name, CSearchReport& report) const = 0;
  // Whether a freshly computed cache still fits a stored one; false for null.
  virtual bool IsEqual(const ABaseTechnicalSearchDataCache* other) const = 0;
};

class ACachedTechnicalSearchData : public ABaseTechnicalSearchData {
public:
  // The key of the simulated drive's cache.
  static constexpr const char* kSimulatedDriveId = "UNIQUE_ID_FOR_SIMULATED_DRIVE";

  ACachedTechnicalSearchData() = default;
  // The base values, then a clone of every cache of the other under the same key.
  ACachedTechnicalSearchData(const ACachedTechnicalSearchData& other);

  // The motor-independent comparison; the caches take no part.
  bool IsEqual(const ABaseTechnicalSearchData* other) const override;
  // A new, empty cache of the family; owned by the caller.
  [[nodiscard]] virtual ABaseTechnicalSearchDataCache* CreateCache() const = 0;

  // The cache under the key, or null.
  [[nodiscard]] ABaseTechnicalSearchDataCache* FindCache(const CLunexString& key) const;
  // Takes ownership and stores the cache under the key, deleting another cache stored there;
  // ignored for an empty key or a null cache.
  void AddCache(const CLunexString& key, ABaseTechnicalSearchDataCache* cache);
  void ClearCaches() { m_caches.clear(); }
  bool HasCaches() const { return !m_caches.empty(); }

private:
  std::map<CLunexString, std::unique_ptr<ABaseTechnicalSearchDataCache>> m_caches;
};
