// DatabaseBuiltins.cpp - the database built-ins and their registration table.
//
// Scripts name the record sets they open; the names live in the run's add-on, so a record set
// ends with the run that made it or with the next query on its name. The SQL texts and connect
// strings a script passes run as given. Without a database server (no host, or none open) every
// built-in gives its neutral answer. "DBFULLCOLMODE" and "DBRESULT" sit under the session path.
#include "script/builtins/DatabaseBuiltins.h"

#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/builtins/QNBExecuterAddOn.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

// Runs SQL for scripts and lets them walk through the results by name. The two query built-ins go
// through DbQueryInto, which replaces the record set under the given name in the run's add-on; the
// built-ins that read or move find it there again with DbArgRecSet and share its one current
// position. Statements run for their effect end in DbWriteResult, which puts the success into the
// store as well as into the call. The full-column mode is read from the store at each query, so it
// must be set before the query it is meant for.
CDBServer* BuiltinDBServer() {
  IQNBuiltinHost* host = GetBuiltinHost();
  return host != nullptr ? host->GetDatabaseServer() : nullptr;
}

namespace {

constexpr const char* kFullColModeKey = "DBFULLCOLMODE";
constexpr const char* kResultKey = "DBRESULT";

// Only the value 1 turns the mode on; a missing entry, 0 or 2 leave it off.
bool DbFullColMode(const QNBExecContext& context) {
  int mode = 0;
  if (!CQNSStore::GetInt(KeySectionPath(context, kFullColModeKey, ""), mode)) mode = 0;
  return mode == 1;
}

// One query into a named record set: a stored statement (its id as the text) or SQL text on a
// connection (empty: the standard one).
struct SDbQuery {
  // When true, connection is ignored.
  bool stored;
  CLunexString connection;
  CLunexString text;
};

// Runs the query into the slot of the name, whose old record set is cleared and deleted first,
// and answers the record set it made (null when none) and the record count.
IRecSet* DbQueryInto(QNBExecContext& context, const CLunexString& name, const SDbQuery& query,
                     int32_t& count) {
  const bool fullColumns = DbFullColMode(context);
  // A reference into the add-on, not a copy: the assignment at the end of the function is what
  // makes the new record set known under the name.
  std::unique_ptr<IRecSet>& slot = context.GetAddOn().RecordSetSlot(name);
  if (slot != nullptr) {
    // Happens before the server is even looked for, so after a failed query the name never shows
    // the rows of an earlier one. Pointers to the old record set are invalid from here on.
    slot->Clear();
    slot.reset();
  }
  count = 0;
  CDBServer* server = BuiltinDBServer();
  if (server == nullptr) return nullptr;
  CDBRecSet handle;
  if (query.stored) {
    // The run's dialog variables and the session path fill the statement's placeholders.
    count = server->SelectStatement(query.text, handle, context.GetSessionPath(),
                                    context.GetDialogVariables(), fullColumns);
  } else if (query.connection.empty()) {
    // The standard database is passed as a connection, a named one by its name, which the server
    // resolves itself.
    count = server->Select(server->GetStandardDB(), query.text, handle, true, fullColumns);
  } else {
    count = server->Select(query.connection, query.text, handle, fullColumns);
  }
  // Ownership moves from the local handle to the slot, so the record set outlives this function.
  // The pointer returned is only borrowed and ends with the next query on the same name. The slot
  // is filled whatever the count is.
  slot = handle.ReleaseRecSet();
  return slot.get();
}

// The record set that argument 1 names; null for an unknown name.
IRecSet* DbArgRecSet(QNBExecContext& context, TreeNode& call) {
  // The add-on keeps ownership, so callers must not delete the result or keep it beyond their own
  // call.
  return context.GetAddOn().FindRecordSet(ArgText(context, call, 1));
}

// Both dbexecute and dbexecutestatement write the same key, so a script has to read DBRESULT
// before it runs the next statement.
void DbWriteResult(QNBExecContext& context, TreeNode& call, bool success) {
  (void)CQNSStore::SetInt(KeySectionPath(context, kResultKey, ""), success ? 1 : 0);
  call.SetValue(OBVal(success));
}

void DbBuildTable(QNBExecContext& context, TreeNode& call) {
  const CLunexString id = ArgText(context, call, 1);
  const CLunexString name = ArgText(context, call, 2);
  int32_t count = 0;
  // The braces select a stored statement, with no connection and the id as the text. The count
  // goes to the script as the server gave it.
  if (IRecSet* recSet = DbQueryInto(context, name, {true, {}, id}, count)) recSet->GoTop();
  call.SetValue(OBVal(static_cast<int>(count)));
}

void DbSelect(QNBExecContext& context, TreeNode& call) {
  const CLunexString connection = ArgText(context, call, 1);
  const CLunexString sql = ArgText(context, call, 2);
  const CLunexString name = ArgText(context, call, 3);
  int32_t count = 0;
  IRecSet* recSet = DbQueryInto(context, name, {false, connection, sql}, count);
  // Moves to the first record only if there are any, whereas dbbuildtable does so for each record
  // set it gets.
  if (count > 0 && recSet != nullptr) recSet->GoTop();
  call.SetValue(OBVal(static_cast<int>(count)));
}

void DbIsEof(QNBExecContext& context, TreeNode& call) {
  IRecSet* recSet = DbArgRecSet(context, call);
  call.SetValue(recSet != nullptr ? OBVal(recSet->IsEof()) : OBVal(0));
}

void DbGetString(QNBExecContext& context, TreeNode& call) {
  IRecSet* recSet = DbArgRecSet(context, call);
  if (recSet == nullptr) return;
  const CLunexString field = ArgText(context, call, 2);
  call.SetValue(OBVal(CLunexString(recSet->GetString(field).Str())));
}

void DbGetDouble(QNBExecContext& context, TreeNode& call) {
  IRecSet* recSet = DbArgRecSet(context, call);
  // Returns before argument 2 is evaluated, so an expression there has no effect when the name is
  // unknown.
  if (recSet == nullptr) return call.SetValue(OBVal(0.0));
  const CLunexString field = ArgText(context, call, 2);
  call.SetValue(OBVal(recSet->GetDouble(field)));
}

void DbSetString(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  QNLogTrace::GetInstance().GetStream() << "Orbisk: dbsetstring() nicht vorhanden!\n";
}

void DbSkip(QNBExecContext& context, TreeNode& call) {
  if (IRecSet* recSet = DbArgRecSet(context, call)) recSet->Next();
}

void DbGoTop(QNBExecContext& context, TreeNode& call) {
  if (IRecSet* recSet = DbArgRecSet(context, call)) recSet->GoTop();
}

void DbGo(QNBExecContext& context, TreeNode& call) {
  IRecSet* recSet = DbArgRecSet(context, call);
  if (recSet == nullptr) return;
  recSet->Skip(ArgInt(context, call, 2));
}

void DbGetFieldNr(QNBExecContext& context, TreeNode& call) {
  IRecSet* recSet = DbArgRecSet(context, call);
  if (recSet == nullptr) return call.SetValue(OBVal(0));
  const CLunexString field = ArgText(context, call, 2);
  call.SetValue(OBVal(recSet->GetFieldNr(field)));
}

void DbGetFieldName(QNBExecContext& context, TreeNode& call) {
  IRecSet* recSet = DbArgRecSet(context, call);
  const int index = ArgInt(context, call, 2);
  // Fields count from 0: with three fields the indexes 0 to 2 are valid, and 3 or -1 give an empty
  // text. The null check has to come first, because the upper limit is asked from the record set.
  if (recSet == nullptr || index < 0 || index >= recSet->GetNumFields()) return call.SetValue(OBVal(""));
  call.SetValue(OBVal(CLunexString(recSet->GetFieldName(index).Str())));
}

void DbGetNumFields(QNBExecContext& context, TreeNode& call) {
  IRecSet* recSet = DbArgRecSet(context, call);
  call.SetValue(OBVal(recSet != nullptr ? static_cast<int>(recSet->GetNumFields()) : 0));
}

void DbExecuteStatement(QNBExecContext& context, TreeNode& call) {
  const CLunexString id = ArgText(context, call, 1);
  CDBServer* server = BuiltinDBServer();
  DbWriteResult(context, call,
                server != nullptr &&
                    server->ExecuteStatement(id, context.GetSessionPath(), context.GetDialogVariables()));
}

void DbExecute(QNBExecContext& context, TreeNode& call) {
  const CLunexString connection = ArgText(context, call, 1);
  const CLunexString sql = ArgText(context, call, 2);
  CDBServer* server = BuiltinDBServer();
  DbWriteResult(context, call, server != nullptr && server->Exec(connection, sql));
}

void DbGetLastError(QNBExecContext& context, TreeNode& call) {
  const CLunexString connection = ArgText(context, call, 1);
  CDBServer* server = BuiltinDBServer();
  call.SetValue(OBVal(server != nullptr ? server->GetLastError(connection) : CLunexString()));
}

// Both arguments are evaluated even if the name is unknown; the copy is made only with a record
// set and a server, and the script gets no sign when it is left out.
void DbCopy(QNBExecContext& context, TreeNode& call) {
  IRecSet* recSet = DbArgRecSet(context, call);
  const CLunexString key = ArgText(context, call, 2);
  CDBServer* server = BuiltinDBServer();
  if (recSet != nullptr && server != nullptr) server->CopyRecordSetToStore(recSet, SinglePath(context, key));
}

// Takes effect with the next query; record sets already open stay as they were read.
void DbFullColModeSet(QNBExecContext& context, TreeNode& call) {
  (void)CQNSStore::SetInt(KeySectionPath(context, kFullColModeKey, ""), ArgInt(context, call, 1));
}

void DbConnect(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString connect = ArgText(context, call, 2);
  CDBServer* server = BuiltinDBServer();
  // The script gives the name first and the connect string second, while InitDB takes them the
  // other way round. Both are strings, so the compiler would not notice a mix-up.
  call.SetValue(OBVal(server != nullptr && server->InitDB(connect, name) != nullptr ? 1 : 0));
}

void DbDisconnect(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  if (CDBServer* server = BuiltinDBServer()) (void)server->CloseDB(name);
}

// The second column has to agree with the body: a built-in declared with a result needs a SetValue
// call to deliver it, and those declared without one make none.
constexpr SBuiltinRow kDatabaseBuiltins[] = {
    {"dbbuildtable", true, 2, true, DbBuildTable},
    {"dbselect", true, 3, true, DbSelect},
    {"dbiseof", true, 1, true, DbIsEof},
    {"dbgetstring", true, 2, true, DbGetString},
    {"dbgetdouble", true, 2, true, DbGetDouble},
    {"dbsetstring", false, 3, true, DbSetString},
    {"dbskip", false, 1, true, DbSkip},
    {"dbgotop", false, 1, true, DbGoTop},
    {"dbgo", false, 2, true, DbGo},
    {"dbgetfieldnr", true, 2, true, DbGetFieldNr},
    {"dbgetfieldname", true, 2, true, DbGetFieldName},
    {"dbgetnumfields", true, 1, true, DbGetNumFields},
    {"dbexecutestatement", true, 1, true, DbExecuteStatement},
    {"dbexecute", true, 2, true, DbExecute},
    {"dbgetlasterror", true, 1, true, DbGetLastError},
    {"dbcopy", false, 2, true, DbCopy},
    {"dbfullcolmode", false, 1, true, DbFullColModeSet},
    {"dbconnect", true, 2, true, DbConnect},
    {"dbdisconnect", false, 1, true, DbDisconnect},
};

// Must come after the array it reads; its construction registers the rows before main starts.
const CBuiltinTable g_databaseBuiltins(kDatabaseBuiltins);

}  // namespace

// Works through the reference to the table object, which ties this object file to whoever calls
// the function.
[[gnu::section(".text.startup")]] int LinkDatabaseBuiltins() {
  return static_cast<int>(g_databaseBuiltins.Size());
}

}  // namespace QNB
