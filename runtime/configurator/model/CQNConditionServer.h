// CQNConditionServer.h - the owner of every condition, condition set and condition complex.
//
// One server per catalogue data server, made by the data server's Init through the maker the
// configurator installs. It files conditions, sets and complexes under their database ids and
// deletes them all when it goes; nothing else deletes them. Complexes are created empty on first
// request and filled from the database on their first evaluation (LoadComplex).
#pragma once

#include <map>
#include <memory>

#include "catalogue/dataserver/CDataServer.h"
#include "foundation/text/CLunexString.h"

class CCondition;
class CConditionComplex;
class CConditionSet;

class CQNConditionServer : public IQNConditionServer {
public:
  // The data server runs the queries; it outlives the condition server.
  explicit CQNConditionServer(CDataServer& dataServer);
  ~CQNConditionServer() override;
  CQNConditionServer(const CQNConditionServer&) = delete;
  CQNConditionServer& operator=(const CQNConditionServer&) = delete;

  // The maker the configurator hands to CDataServer::SetConditionServerMaker.
  static std::unique_ptr<IQNConditionServer> Make(CDataServer& dataServer);

  // GetOrCreateComplex, then LoadComplex when the complex holds no set.
  CConditionComplex* GetCondition(const CLunexString& complexId);
  // The complex of the id; a new empty one is filed when there is none. Never null.
  CConditionComplex* GetOrCreateComplex(const CLunexString& complexId) override;
  // The filed complex, or null.
  CConditionComplex* FindComplex(const CLunexString& complexId) const;
  // Reads the sets and conditions of the complex from the database. A set already filed under
  // its id is appended as it is; a condition already filed is shared. False, complex unchanged,
  // when the query fails or yields no row.
  [[nodiscard]] bool LoadComplex(const CLunexString& complexId, CConditionComplex& complex);

private:
  CDataServer& m_dataServer;
  std::map<CLunexString, CCondition*> m_conditions;
  std::map<CLunexString, CConditionSet*> m_sets;
  std::map<CLunexString, CConditionComplex*> m_complexes;
};
