// ConfiguratorObjectSupport.h - small steps the configurator's object classes share.
//
// Private to the configurator: making the owned children and ranges of its objects through the
// object factory, resetting an object from its prototype, and running the catalogue script event of an object
// in its configuration's session.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "foundation/text/CLunexString.h"

class CQNContainer;
class CQNRange;
class IQNObject;

// Every child (name, object type id) made by the factory and added to the container; a child
// that cannot be made or stored is left out.
void AddConfiguratorChildren(CQNContainer& container,
                             std::initializer_list<std::pair<const char*, int>> children);
// The object's range, else a new one made by the factory and owned by the object; null when
// none can be stored.
CQNRange* GetOrCreateConfiguratorRange(IQNObject& object);

// The object at the range position; null for no range, a position outside it or a plain value.
IQNObject* ConfiguratorRangeObject(CQNRange* range, int position);
// The first position of the range that holds the object (not null); -1 for no range or when it
// holds none.
int ConfiguratorRangeIndexOf(CQNRange* range, const IQNObject* object);

// The range position's object when it is a T.
template <class T>
T* ConfigRangeElement(CQNRange* range, int position) {
  return dynamic_cast<T*>(ConfiguratorRangeObject(range, position));
}
// Empties the object and copies the prototype into it, keeping what places it in its
// configuration: its owner, OWNERATTR and, when it had one, a ROOT proxy to the same root.
// Answers the kept OWNERATTR.
CLunexString ReplaceWithConfiguratorPrototype(CQNContainer& object, const CQNContainer& prototype);
// Runs the catalogue script of that name in the session of the configuration above the object
// (none without one), with the global objectName: a script object of the class className bound to
// the object through its number, objectNumber (CCFGObjectHandles), or a plain one when the class
// binds nothing. A missing or failing script is the executer's to log.
void RunConfiguratorScriptEvent(const IQNObject& object, uint64_t objectNumber, const char* scriptName,
                                const char* objectName, const char* className);
// Keeps a Clone of the object as its backup, replacing an older one; with a proxy name the
// object also gets a proxy of that name naming the backup.
void KeepConfiguratorBackup(CQNContainer& object, std::unique_ptr<IQNObject>& backup, const char* proxyName);
// Hands the backup over (null without one) and erases the proxy of that name.
IQNObject* ReleaseConfiguratorBackup(CQNContainer& object, std::unique_ptr<IQNObject>& backup,
                                     const char* proxyName);
