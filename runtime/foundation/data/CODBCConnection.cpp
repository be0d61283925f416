// CODBCConnection.cpp - connecting, running statements and the diagnostic text of the driver.
#include "foundation/data/CODBCConnection.h"

#include <sql.h>
#include <sqlext.h>

#include <climits>
#include <exception>
#include <vector>

#include "foundation/data/CODBCRecSet.h"
#include "foundation/data/internal/ODBCDiagnostics.h"
#include "foundation/data/internal/ODBCLibrary.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// Diagnostic records read per handle: drivers rarely leave more than a few, and a runaway driver
// must not grow the error text without end.
constexpr SQLSMALLINT kODBCMaxDiagnosticRecords = 16;

void ODBCConnectionLog(const char* what, const CLunexString& detail) {
  QNLogTrace::GetInstance().Printf("[CODBCConnection: %s: %s]\n", what, detail.c_str());
}

}  // namespace

CLunexString ODBCDiagnosticText(short handleType, void* handle, const char* fallback) {
  CLunexString text;
  if (handle != nullptr) {
    for (SQLSMALLINT record = 1; record <= kODBCMaxDiagnosticRecords; ++record) {
      SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
      SQLINTEGER nativeError = 0;
      SQLSMALLINT messageLength = 0;
      std::vector<SQLCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1);
      SQLRETURN rc = ODBCCalls().GetDiagRec(handleType, handle, record, state, &nativeError, message.data(),
                                            static_cast<SQLSMALLINT>(message.size()), &messageLength);
      if (rc == SQL_SUCCESS_WITH_INFO && messageLength >= static_cast<SQLSMALLINT>(message.size())) {
        message.resize(static_cast<size_t>(messageLength) + 1);
        rc = ODBCCalls().GetDiagRec(handleType, handle, record, state, &nativeError, message.data(),
                                    static_cast<SQLSMALLINT>(message.size()), &messageLength);
      }
      if (!SQL_SUCCEEDED(rc)) break;
      if (!text.IsEmpty()) text += "\n";
      text += "[";
      text += reinterpret_cast<const char*>(state);
      text += "] ";
      text += reinterpret_cast<const char*>(message.data());
    }
  }
  if (text.IsEmpty()) text = fallback;
  return text;
}

CODBCConnection::CODBCConnection() = default;

CODBCConnection::~CODBCConnection() {
  try {
    Close();
  } catch (...) {
    // Only the log can throw here (allocation); the handles are released either way.
  }
}

bool CODBCConnection::Open(const CLunexString& connect, bool readOnly) {
  Close();
  m_lastError.Empty();
  try {
    // The driver manager takes a 16-bit length; a longer text is no connect string.
    if (connect.size() >= static_cast<size_t>(SHRT_MAX)) {
      m_lastError = "the connect string is too long";
      ODBCConnectionLog("cannot connect", m_lastError);
      return false;
    }
    // Allocated before any handle, so that nothing below can throw while a handle is unowned.
    std::vector<SQLCHAR> given(connect.begin(), connect.end());
    given.push_back('\0');
    if (ODBCLibrary() == nullptr) {
      m_lastError = "the driver manager cannot be loaded";
      ODBCConnectionLog("cannot connect", m_lastError);
      return false;
    }
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(ODBCCalls().AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
      m_lastError = "the driver manager cannot allocate an environment";
      ODBCConnectionLog("cannot connect", m_lastError);
      return false;
    }
    m_environment = environment;
    ODBCCalls().SetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);

    SQLHDBC connection = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(ODBCCalls().AllocHandle(SQL_HANDLE_DBC, environment, &connection))) {
      m_lastError =
          ODBCDiagnosticText(SQL_HANDLE_ENV, environment, "the driver manager cannot allocate a connection");
      ODBCConnectionLog("cannot connect", m_lastError);
      Close();
      return false;
    }
    // Owned from here, so that Close frees it whatever happens; Close's disconnect of a handle that
    // never connected is a harmless error.
    m_connection = connection;
    // Scrollable cursors over drivers that only go forward, as the cursor library gives them;
    // a driver manager without one keeps the driver's own cursors.
    ODBCCalls().SetConnectAttr(connection, SQL_ATTR_ODBC_CURSORS,
                               reinterpret_cast<SQLPOINTER>(SQL_CUR_USE_IF_NEEDED), 0);
    if (readOnly) {
      ODBCCalls().SetConnectAttr(connection, SQL_ATTR_ACCESS_MODE,
                                 reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    }

    const SQLRETURN rc =
        ODBCCalls().DriverConnect(connection, nullptr, given.data(), static_cast<SQLSMALLINT>(connect.size()),
                                  nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
      m_lastError = ODBCDiagnosticText(SQL_HANDLE_DBC, connection, "the data source does not open");
      ODBCConnectionLog("cannot connect", m_lastError);
      Close();
      return false;
    }
    m_readOnly = readOnly;
    m_connectString = connect;
    return true;
  } catch (const std::exception& error) {
    m_lastError = error.what();
  } catch (...) {
    m_lastError = "unknown failure while connecting";
  }
  ODBCConnectionLog("cannot connect", m_lastError);
  Close();
  return false;
}

void CODBCConnection::Close() {
  // The record sets give their statements back first: the handles die with the connection.
  const std::set<CODBCRecordset*> recordsets = std::move(m_recordsets);
  m_recordsets.clear();
  for (CODBCRecordset* recordset : recordsets) recordset->ReleaseStatement();
  if (m_connection != nullptr) {
    ODBCCalls().Disconnect(static_cast<SQLHDBC>(m_connection));
    ODBCCalls().FreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(m_connection));
    m_connection = nullptr;
  }
  if (m_environment != nullptr) {
    ODBCCalls().FreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(m_environment));
    m_environment = nullptr;
  }
  m_connectString.Empty();
}

bool CODBCConnection::ExecuteSQL(const CLunexString& sql) {
  try {
    if (m_connection == nullptr) {
      m_lastError = "the connection is not open";
      ODBCConnectionLog("cannot execute", m_lastError);
      return false;
    }
    // The driver may not honour the read-only request (the SQLite driver does not), so a
    // read-only connection refuses statements itself rather than let them write.
    if (m_readOnly) {
      m_lastError = "the connection is read-only";
      ODBCConnectionLog("cannot execute", m_lastError);
      return false;
    }
    if (sql.size() > static_cast<size_t>(INT_MAX)) {
      m_lastError = "the statement is too long";
      ODBCConnectionLog("cannot execute", m_lastError);
      return false;
    }
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(
            ODBCCalls().AllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(m_connection), &statement))) {
      m_lastError = ODBCDiagnosticText(SQL_HANDLE_DBC, m_connection, "no statement can be allocated");
      ODBCConnectionLog("cannot execute", m_lastError);
      return false;
    }
    std::vector<SQLCHAR> text(sql.begin(), sql.end());
    text.push_back('\0');
    const SQLRETURN rc = ODBCCalls().ExecDirect(statement, text.data(), static_cast<SQLINTEGER>(sql.size()));
    // No data: a statement that touched no row, which is no failure.
    const bool done = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    if (!done) m_lastError = ODBCDiagnosticText(SQL_HANDLE_STMT, statement, "the statement failed");
    ODBCCalls().FreeHandle(SQL_HANDLE_STMT, statement);
    if (!done) {
      QNLogTrace::GetInstance().Printf("[CODBCConnection: statement of %zu bytes failed: %s]\n", sql.size(),
                                       m_lastError.c_str());
    }
    return done;
  } catch (const std::exception& error) {
    m_lastError = error.what();
  } catch (...) {
    m_lastError = "unknown failure while executing";
  }
  ODBCConnectionLog("cannot execute", m_lastError);
  return false;
}

void CODBCConnection::RegisterRecordset(CODBCRecordset* recordset) { m_recordsets.insert(recordset); }

void CODBCConnection::UnregisterRecordset(CODBCRecordset* recordset) { m_recordsets.erase(recordset); }
