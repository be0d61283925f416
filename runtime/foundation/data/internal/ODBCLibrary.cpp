// ODBCLibrary.cpp - binding the unixODBC driver manager by its installed name.
#include "foundation/data/internal/ODBCLibrary.h"

#include <string>

#include "foundation/log/SystemLibraryLog.h"

namespace {

// The name the unixODBC driver manager is installed under; the functions bound here are ODBC 3
// calls whose signatures it keeps.
constexpr const char* kODBCLibraryName = "libodbc.so.2";

// The bound library, or nullptr with the reason in the log.
const SODBCLibrary* LoadODBCLibrary() {
  static SODBCLibrary functions{};
  const auto bindAll = [](const auto& bind) {
    bind("SQLAllocHandle", functions.AllocHandle);
    bind("SQLFreeHandle", functions.FreeHandle);
    bind("SQLSetEnvAttr", functions.SetEnvAttr);
    bind("SQLSetConnectAttr", functions.SetConnectAttr);
    bind("SQLDriverConnect", functions.DriverConnect);
    bind("SQLDisconnect", functions.Disconnect);
    bind("SQLGetDiagRec", functions.GetDiagRec);
    bind("SQLExecDirect", functions.ExecDirect);
    bind("SQLSetStmtAttr", functions.SetStmtAttr);
    bind("SQLGetStmtAttr", functions.GetStmtAttr);
    bind("SQLNumResultCols", functions.NumResultCols);
    bind("SQLDescribeCol", functions.DescribeCol);
    bind("SQLGetData", functions.GetData);
    bind("SQLFetchScroll", functions.FetchScroll);
    bind("SQLSetPos", functions.SetPos);
  };
  return BindSystemLibraryOrLog("ODBC: no library", kODBCLibraryName, bindAll) ? &functions : nullptr;
}

}  // namespace

const SODBCLibrary* ODBCLibrary() {
  static const SODBCLibrary* const library = LoadODBCLibrary();
  return library;
}

const SODBCLibrary& ODBCCalls() { return *ODBCLibrary(); }
