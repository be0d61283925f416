// IQNPDataServer.h - the catalogue's data server as the object model sees it.
//
// Containers fetch the containers of other classes by id: the parent class they inherit from, and
// the class that "RAW" loads into them. They reach the data server through one process-wide
// pointer, null until the data server's Load sets it; every caller treats null as "no catalogue"
// and answers as for a class that does not exist. The data server owns every container it hands
// out; callers never delete them.
#pragma once

#include "foundation/text/CLunexString.h"

class CQNContainer;
class IQNObject;

class IQNPDataServer {
public:
  virtual ~IQNPDataServer() = default;
  // The cached container of the class id, or null.
  virtual CQNContainer* FindContainer(const CLunexString& id) = 0;
  // The cached container of the class id, loaded and cached when it is not; may be null.
  virtual CQNContainer* GetContainer(const CLunexString& id) = 0;
  // The container of the parent class of the class id, loaded when needed; null when the class
  // has no parent.
  virtual CQNContainer* GetParentContainer(const CLunexString& id) = 0;
  // The shared description object of the object type id and name (translators, file references,
  // dereferencers, unit operators, ranges, text replacers): the registered one, else one made
  // through the object factory and registered. The server owns it; null when it has none (the
  // default, for servers without a description registry).
  virtual IQNObject* GetDescriptionObject(int typeId, const CLunexString& name) {
    (void)typeId;
    (void)name;
    return nullptr;
  }

protected:
  IQNPDataServer() = default;
  IQNPDataServer(const IQNPDataServer&) = default;
  IQNPDataServer& operator=(const IQNPDataServer&) = default;
};

// The process's current data server, null until one is set.
IQNPDataServer* GetCurrentDataServer();
// Makes the server (not owned; null allowed) the current data server.
void SetCurrentDataServer(IQNPDataServer* server);
