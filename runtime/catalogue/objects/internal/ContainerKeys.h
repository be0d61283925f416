// ContainerKeys.h - the names and paths that both container classes read alike.
//
// A container (CQNContainer) and a sequence container (CQNSeqContainer) answer "ID", "TYPE" and
// "SIZE" from themselves, forward the rest of an "OWNER" path to their owner, split every other
// path at its first '.' into the entry it names and the rest handed to that entry, and never hold
// an object above them in their owner chain. This is the one place that spells those rules.
#pragma once

#include <cstddef>

#include "foundation/text/CLunexString.h"

class CVariant;
class IQNObject;

inline constexpr const char* kContainerIdName = "ID";
inline constexpr const char* kContainerTypeName = "TYPE";
inline constexpr const char* kContainerSizeName = "SIZE";
inline constexpr const char* kContainerOwnerName = "OWNER";
inline constexpr const char* kContainerRangeName = "RANGE";
inline constexpr const char* kContainerExInfoName = "EXINFO";

// A name split at its first '.'; an empty rest counts as no rest.
struct CContainerPath {
  CLunexString first;
  CLunexString rest;
  bool HasRest() const { return !rest.IsEmpty(); }
};

CContainerPath SplitContainerPath(const CLunexString& name);

// The container's own values: "ID" a STRING of the id, "TYPE" an INT of the type id, "SIZE" a
// UINT of the number of entries, each answering true. Any other name answers false and leaves
// the value as it was.
bool GetContainerKeyValue(const CLunexString& name, const CLunexString& id, int typeId, size_t entryCount,
                          CVariant& value);

// True when the owner chain that starts at start (start itself included) reaches target, or runs
// on for longer than any real chain does, which is taken as a loop.
bool OwnerChainReaches(const IQNObject* start, const IQNObject* target);
