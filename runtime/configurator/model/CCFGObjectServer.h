// CCFGObjectServer.h - the prototype configuration objects of the catalogue database.
//
// One prototype per object ident, built from the configurator tables on the first request and
// kept (owned) for the life of the data server that made the server. Building one copies the
// base prototype "CFGOBJ", fills it from the object row and makes one attribute item per
// structure row from the item prototypes "CFGOBJITEM_OBJ" and "CFGOBJITEM_ATTR"; the three are
// object descriptions the data server holds by name. Prototypes are never handed out for
// change: a configuration copies them.
#pragma once

#include <map>
#include <memory>

#include "catalogue/dataserver/CDataServer.h"
#include "foundation/text/CLunexString.h"

class CCFGObject;
class CQNContainer;

class CCFGObjectServer : public IQNCfgObjectServer {
public:
  // The maker the data server calls from Init.
  static std::unique_ptr<IQNCfgObjectServer> Make(CDataServer& dataServer);

  explicit CCFGObjectServer(CDataServer& dataServer) : m_dataServer(dataServer) {}
  CCFGObjectServer(const CCFGObjectServer&) = delete;
  CCFGObjectServer& operator=(const CCFGObjectServer&) = delete;
  // Deletes the prototypes and forgets the item prototypes and the bill's item template, which
  // go with the data server.
  ~CCFGObjectServer() override;

  // The cached prototype, else LoadObject, cached when it gave one; a failed load is tried
  // again on the next request.
  IQNObject* GetObject(const CLunexString& ident) override;
  // A new prototype, or null when the ident has no object row, no structure row, or the data
  // server holds no "CFGOBJ".
  CCFGObject* LoadObject(const CLunexString& ident);
  CQNContainer* LoadBasePrototype();

private:
  CDataServer& m_dataServer;
  CQNContainer* m_basePrototype = nullptr;
  std::map<CLunexString, std::unique_ptr<CCFGObject>> m_objects;
};
