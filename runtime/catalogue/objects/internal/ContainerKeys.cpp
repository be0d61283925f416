// ContainerKeys.cpp - the shared key names, path splitting and owner-chain walk of the containers.
#include "catalogue/objects/internal/ContainerKeys.h"

#include "catalogue/CatalogueLimits.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"

// Splits container paths, answers the values a container derives from itself and tests whether one
// object stands above another in the owner chain.
CContainerPath SplitContainerPath(const CLunexString& name) {
  CContainerPath path;
  (void)name.SplitAt('.', path.first, path.rest);
  return path;
}

bool GetContainerKeyValue(const CLunexString& name, const CLunexString& id, int typeId, size_t entryCount,
                          CVariant& value) {
  if (name == kContainerIdName) {
    value = CVariant(id);
  } else if (name == kContainerTypeName) {
    value = CVariant(typeId);
  } else if (name == kContainerSizeName) {
    value = CVariant(static_cast<unsigned int>(entryCount));
  } else {
    return false;
  }
  return true;
}

bool OwnerChainReaches(const IQNObject* start, const IQNObject* target) {
  int steps = 0;
  for (const IQNObject* link = start; link != nullptr; link = link->GetOwner(-1)) {
    // The limit ends the walk on a looped chain: with a limit of n, link n + 1 answers true even
    // if target was not met. Start counts as the first link, so start equal to target is true at
    // once.
    if (link == target || ++steps > kMaxOwnerChainLength) return true;
  }
  return false;
}
