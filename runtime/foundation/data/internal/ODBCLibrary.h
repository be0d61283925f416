// ODBCLibrary.h - the driver-manager functions the ODBC connection and record set call, bound on
// first use.
//
// Few runs connect through ODBC, while linking the driver manager makes the dynamic linker map it
// and its own dependencies and resolve their symbols at every start. The functions keep the ODBC
// headers' own types, so a call reads as it would against the linked library.
#pragma once

#include <sql.h>
#include <sqlext.h>

struct SODBCLibrary {
  decltype(&SQLAllocHandle) AllocHandle;
  decltype(&SQLFreeHandle) FreeHandle;
  decltype(&SQLSetEnvAttr) SetEnvAttr;
  decltype(&SQLSetConnectAttr) SetConnectAttr;
  decltype(&SQLDriverConnect) DriverConnect;
  decltype(&SQLDisconnect) Disconnect;
  decltype(&SQLGetDiagRec) GetDiagRec;
  decltype(&SQLExecDirect) ExecDirect;
  decltype(&SQLSetStmtAttr) SetStmtAttr;
  decltype(&SQLGetStmtAttr) GetStmtAttr;
  decltype(&SQLNumResultCols) NumResultCols;
  decltype(&SQLDescribeCol) DescribeCol;
  decltype(&SQLGetData) GetData;
  decltype(&SQLFetchScroll) FetchScroll;
  decltype(&SQLSetPos) SetPos;
};

// The bound functions, loaded on the first call from any thread. nullptr when the driver manager
// cannot be loaded or lacks one of them; the first such call writes the reason to the process log.
const SODBCLibrary* ODBCLibrary();

// The bound functions where a handle exists: the connection allocates its first handle only
// after ODBCLibrary succeeded, and every other handle comes from that one.
const SODBCLibrary& ODBCCalls();
