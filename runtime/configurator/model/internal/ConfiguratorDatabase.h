// ConfiguratorDatabase.h - how the configurator's model reaches the catalogue database.
//
// Private to the configurator. Queries run on the standard connection through the current
// catalogue data server's SelectRows, the data server's one seam to the database; stored
// statements through the data server's database server. Without a data server nothing runs and
// every query yields no rows.
#pragma once

#include <cstdint>

#include "foundation/data/CSQLBuilder.h"
#include "foundation/text/CLunexString.h"

class CDataServer;
class CDBRecSet;

// The text of the field of the current row; empty for a field position below 0 or a field that
// cannot be read.
CLunexString ConfiguratorFieldText(CDBRecSet& rows, int field);
// The current data server when it is the catalogue's, else null.
CDataServer* GetConfiguratorDataServer();
// The row count of the query on the standard connection (0 when it failed or nothing runs).
[[nodiscard]] int32_t SelectConfiguratorRows(const CLunexString& sql, CDBRecSet& rows);
// The row count of the stored statement filled from the variables.
[[nodiscard]] int32_t SelectConfiguratorStatement(const CLunexString& statementId,
                                                  const CStatementVariableMap& variables, CDBRecSet& rows);
