// ConfiguratorDatabase.cpp - the configurator's queries through the catalogue data server.
#include "configurator/model/internal/ConfiguratorDatabase.h"

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"

// Resolves the current catalogue server afresh on each query, so a server that comes or goes
// between calls is respected and nothing is cached here. A current server of another class casts
// to null and counts as none; both query paths then answer 0 without touching the caller's record
// set.
CLunexString ConfiguratorFieldText(CDBRecSet& rows, int field) {
  CLunexString text;
  // Clearing after a failed read drops whatever text held by then.
  if (field < 0 || !rows.GetVal(field, text)) text.clear();
  return text;
}

CDataServer* GetConfiguratorDataServer() { return dynamic_cast<CDataServer*>(GetCurrentDataServer()); }

int32_t SelectConfiguratorRows(const CLunexString& sql, CDBRecSet& rows) {
  CDataServer* dataServer = GetConfiguratorDataServer();
  if (dataServer == nullptr) return 0;
  return dataServer->SelectRows(dataServer->GetStandardDB(), sql, rows);
}

int32_t SelectConfiguratorStatement(const CLunexString& statementId, const CStatementVariableMap& variables,
                                    CDBRecSet& rows) {
  CDataServer* dataServer = GetConfiguratorDataServer();
  CDBServer* server = dataServer != nullptr ? dataServer->GetDBServer() : nullptr;
  if (server == nullptr) return 0;
  return server->SelectStatement(statementId, rows, variables);
}
