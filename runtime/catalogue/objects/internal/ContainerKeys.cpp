// ContainerKeys.cpp - the shared key names, path splitting and owner-chain walk of the containers.
#include "catalogue/objects/internal/ContainerKeys.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"

namespace {

// Bounds the walk up an owner chain when a store is checked for cycles. Chains that pass
// through containers never loop (the containers refuse that), but objects of other classes set
// their owner freely; a chain this long is treated as looping.
constexpr int kMaxContainerOwnerChain = 4096;

}  // namespace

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
    if (link == target || ++steps > kMaxContainerOwnerChain) return true;
  }
  return false;
}
