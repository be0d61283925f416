// ODBCDiagnostics.h - the driver manager's diagnostic records of a handle as one text.
//
// Shared by the ODBC connection and record set, which keep that text as their last error. Plain
// types only, so the ODBC headers stay in the .cpp files.
#pragma once

#include "foundation/text/CLunexString.h"

// Every diagnostic record of the handle (an ODBC handle type and handle) as "[state] message",
// records joined by "\n"; fallback when the driver left none.
CLunexString ODBCDiagnosticText(short handleType, void* handle, const char* fallback);
