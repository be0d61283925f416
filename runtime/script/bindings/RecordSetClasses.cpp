// RecordSetClasses.cpp - the DBRecSet and ZTable script classes over the database server's
// record sets and the catalogue's Z-tables.
#include "script/bindings/RecordSetClasses.h"

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/CQNZTable.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/text/StoreKeys.h"
#include "script/bindings/CatalogueValue.h"
#include "script/bindings/Functors.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// Lets scripts run SQL selects and walk the rows, either in a record set of their own or in a
// Z-table that may live in the store. The cursor and field methods are shared: each asks for the
// open record set anew and gives a neutral answer when there is none. A DBRecSet object is filled
// by its constructor method or by "select". A ZTable object finds or makes its table while its
// methods are first registered, then looks it up again on each use. Database, data server and
// store are reached through the builtin host and CQNSStore.
CDBServer* RecordSetDatabaseServer() {
  IQNBuiltinHost* host = GetBuiltinHost();
  return host != nullptr ? host->GetDatabaseServer() : nullptr;
}

CLunexString RecordSetText(const CString& text) { return CLunexString(text.Str()); }

// A query of the script's own SQL: refused, with the restricted line, in restricted evaluations,
// which an object made outside one may still reach.
bool RecordSetQueryRefused(const char* method) {
  if (!IsRestrictedEvaluationActive()) return false;
  LogRestrictedCall(method);
  return true;
}

// A new Z-table: a copy of the data server's catalogue object of the prototype's name when
// there is one, else empty; its "SQLID" is the statement id.
CQNZTable* RecordSetCreateZTable(const CLunexString& prototype, const CLunexString& statementId) {
  // Stays null unless a model is found, so an empty prototype, an absent data server and an
  // unknown name all end in the same empty table.
  CQNZTable* table = nullptr;
  if (!prototype.empty()) {
    IQNBuiltinHost* host = GetBuiltinHost();
    CDataServer* dataServer = host != nullptr ? host->GetDataServer() : nullptr;
    if (CQNContainer* model = dataServer != nullptr ? dataServer->GetContainer(prototype) : nullptr) {
      // The model is only known to be a container; it need not be a Z-table itself.
      table = new CQNZTable(*model);
    }
  }
  // The statement id is written after the copy, so it takes the place of an "SQLID" that came with
  // the prototype.
  if (table == nullptr) table = new CQNZTable();
  // A container takes any entry name.
  (void)table->SetValue("SQLID", CVariant(statementId), nullptr);
  // The caller takes over the table: Bind gives it to the store or keeps it in m_ownedTable.
  return table;
}

}  // namespace

// ---- The shared cursor and field methods -----------------------------------------------------------

IRecSet* Bind_RecordSetBase::GetOpenRecordSet() {
  // Null covers two cases the callers treat alike: there is no record set handle at all, as for a
  // ZTable without a table, or the handle has no open set.
  CDBRecSet* handle = GetRecordSet();
  return handle != nullptr ? handle->GetRecSet() : nullptr;
}

// R is deduced from the neutral value, and the operation's result is cast to it: a neutral 0 gives
// int, 0.0 gives double, false gives bool. Changing the type of the neutral value therefore also
// changes the conversion of the real result.
template <class R, class F>
R Bind_RecordSetBase::OnRecordSet(R neutral, F&& operation) {
  IRecSet* set = GetOpenRecordSet();
  return set != nullptr ? static_cast<R>(operation(*set)) : neutral;
}

// The context running now comes before the object's own, so an object used from another run works
// with that run's session path. The path is empty when neither context exists.
CLunexString Bind_RecordSetBase::GetSessionPath() const {
  const QNBExecContext* context = GetCurrentContext();
  if (context == nullptr) context = GetContext();
  return context != nullptr ? context->GetSessionPath() : CLunexString();
}

int32_t Bind_RecordSetBase::Select(ArgSymt& arguments) {
  // Tested before the arguments and the server, so a restricted call is logged even if it could
  // not have run anyway.
  if (RecordSetQueryRefused("select")) return 0;
  const int count = arguments.Count();
  CDBRecSet* handle = GetRecordSet();
  CDBServer* server = RecordSetDatabaseServer();
  // "select" is registered with -1 and gets the whole argument table, so the count is checked
  // here. A wrong count answers 0, as do a missing handle and a missing server.
  if ((count != 2 && count != 3) || handle == nullptr || server == nullptr) return 0;
  // The optional third argument; with only two arguments the flag passed on is false.
  const OBVal* keep = ArgumentAt(arguments, 2);
  return server->Select(ArgumentText(arguments, 0), ArgumentText(arguments, 1), *handle,
                        keep != nullptr && keep->ToBool());
}

int32_t Bind_RecordSetBase::GetNumRecs() {
  return OnRecordSet(0, [](IRecSet& set) { return set.GetNumRecs(); });
}

int Bind_RecordSetBase::GetNumFields() {
  return OnRecordSet(0, [](IRecSet& set) { return static_cast<int>(set.GetNumFields()); });
}

void Bind_RecordSetBase::GoTop() {
  if (IRecSet* set = GetOpenRecordSet()) set->GoTop();
}

void Bind_RecordSetBase::Next() {
  if (IRecSet* set = GetOpenRecordSet()) set->Next();
}

// The script's "go" with a count ends in Skip, while its "skip" takes no argument and runs Next.
void Bind_RecordSetBase::Go(int count) {
  if (IRecSet* set = GetOpenRecordSet()) set->Skip(count);
}

void Bind_RecordSetBase::Delete() {
  if (IRecSet* set = GetOpenRecordSet()) set->Delete();
}

// Without an open set the answer is true, so a script loop that runs until the end stops at once.
// Both Ok methods build on this.
bool Bind_RecordSetBase::IsEof() {
  return OnRecordSet(true, [](IRecSet& set) { return set.IsEof(); });
}

bool Bind_RecordSetBase::CheckFieldExist(const CLunexString& name) {
  return OnRecordSet(false, [&](IRecSet& set) { return set.CheckFieldExist(CString(name.c_str())); });
}

// The neutral answer is -1, not 0 as in GetInt, so a missing record set cannot be taken for field
// number 0.
int Bind_RecordSetBase::GetFieldNr(const CLunexString& name) {
  return OnRecordSet(-1, [&](IRecSet& set) { return set.GetFieldNr(name); });
}

CLunexString Bind_RecordSetBase::GetFieldName(int index) {
  return OnRecordSet(CLunexString(), [&](IRecSet& set) { return RecordSetText(set.GetFieldName(index)); });
}

void Bind_RecordSetBase::Clear() {
  if (IRecSet* set = GetOpenRecordSet()) set->Clear();
}

// False can mean that no set is open or that the set itself answered false; the script cannot tell
// the two apart.
bool Bind_RecordSetBase::SetVal(const CLunexString& name, const CLunexString& value) {
  return OnRecordSet(false, [&](IRecSet& set) { return set.SetVal(name, value); });
}

bool Bind_RecordSetBase::GetBool(const CLunexString& name) {
  return OnRecordSet(false, [&](IRecSet& set) { return set.GetBool(name); });
}

int Bind_RecordSetBase::GetInt(const CLunexString& name) {
  return OnRecordSet(0, [&](IRecSet& set) { return set.GetInt(name); });
}

double Bind_RecordSetBase::GetDouble(const CLunexString& name) {
  return OnRecordSet(0.0, [&](IRecSet& set) { return set.GetDouble(name); });
}

CLunexString Bind_RecordSetBase::GetString(const CLunexString& name) {
  return OnRecordSet(CLunexString(), [&](IRecSet& set) { return RecordSetText(set.GetString(name)); });
}

// IRecSet overloads its accessors for name and index. Here the two forms have separate names, so
// that an expression such as &Self::GetBool names exactly one function for MakeFunctor.
bool Bind_RecordSetBase::SetValFromIdx(int index, const CLunexString& value) {
  return OnRecordSet(false, [&](IRecSet& set) { return set.SetVal(index, value); });
}

bool Bind_RecordSetBase::GetBoolFromIdx(int index) {
  return OnRecordSet(false, [&](IRecSet& set) { return set.GetBool(index); });
}

int Bind_RecordSetBase::GetIntFromIdx(int index) {
  return OnRecordSet(0, [&](IRecSet& set) { return set.GetInt(index); });
}

double Bind_RecordSetBase::GetDoubleFromIdx(int index) {
  return OnRecordSet(0.0, [&](IRecSet& set) { return set.GetDouble(index); });
}

CLunexString Bind_RecordSetBase::GetStringFromIdx(int index) {
  return OnRecordSet(CLunexString(), [&](IRecSet& set) { return RecordSetText(set.GetString(index)); });
}

// "clear" is not in this group; both classes add it themselves. "size" and "getNumRecs" share one
// method, as do "skip" and "next".
bool Bind_RecordSetBase::AddCursorMethods() {
  using Self = Bind_RecordSetBase;
  Self* self = this;
  return AddMethod("size", *this, 0, MakeFunctor(self, &Self::GetNumRecs)) &&
         AddMethod("getNumRecs", *this, 0, MakeFunctor(self, &Self::GetNumRecs)) &&
         AddMethod("getNumFields", *this, 0, MakeFunctor(self, &Self::GetNumFields)) &&
         AddMethod("goTop", *this, 0, MakeFunctor(self, &Self::GoTop)) &&
         AddMethod("skip", *this, 0, MakeFunctor(self, &Self::Next)) &&
         AddMethod("next", *this, 0, MakeFunctor(self, &Self::Next)) &&
         AddMethod("go", *this, 1, MakeFunctor(self, &Self::Go)) &&
         AddMethod("delete", *this, 0, MakeFunctor(self, &Self::Delete)) &&
         AddMethod("isEof", *this, 0, MakeFunctor(self, &Self::IsEof)) &&
         AddMethod("checkFieldExist", *this, 1, MakeFunctor(self, &Self::CheckFieldExist)) &&
         AddMethod("getFieldNr", *this, 1, MakeFunctor(self, &Self::GetFieldNr)) &&
         AddMethod("getFieldName", *this, 1, MakeFunctor(self, &Self::GetFieldName));
}

bool Bind_RecordSetBase::AddFieldMethods() {
  using Self = Bind_RecordSetBase;
  Self* self = this;
  return AddMethod("setVal", *this, 2, MakeFunctor(self, &Self::SetVal)) &&
         AddMethod("getBool", *this, 1, MakeFunctor(self, &Self::GetBool)) &&
         AddMethod("getInt", *this, 1, MakeFunctor(self, &Self::GetInt)) &&
         AddMethod("getDouble", *this, 1, MakeFunctor(self, &Self::GetDouble)) &&
         AddMethod("getString", *this, 1, MakeFunctor(self, &Self::GetString)) &&
         AddMethod("setValFromIdx", *this, 2, MakeFunctor(self, &Self::SetValFromIdx)) &&
         AddMethod("getBoolFromIdx", *this, 1, MakeFunctor(self, &Self::GetBoolFromIdx)) &&
         AddMethod("getIntFromIdx", *this, 1, MakeFunctor(self, &Self::GetIntFromIdx)) &&
         AddMethod("getDoubleFromIdx", *this, 1, MakeFunctor(self, &Self::GetDoubleFromIdx)) &&
         AddMethod("getStringFromIdx", *this, 1, MakeFunctor(self, &Self::GetStringFromIdx));
}

// ---- DBRecSet ----------------------------------------------------------------------------------------

IObjectBind* Bind_CDBRecSet::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_CDBRecSet(), context, node, table, true);
}

// Without a member table there is nothing to add methods to, and the registration fails. The value
// set below points at the m_recordSet member, so it is usable only as long as this object lives.
bool Bind_CDBRecSet::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  // Program code that is handed the object takes it as its record set.
  if (!rebind) (void)SetValue(new QNBValue<CDBRecSet>(&m_recordSet, false), false);
  using Self = Bind_CDBRecSet;
  // A member pointer to an inherited method has the base class's type even when written through
  // Self, so these functors need the object as a base pointer.
  Bind_RecordSetBase* base = this;
  // The method with the class's own name takes the database and the statement and runs the first
  // select. ZTable has no such method and reads its arguments during registration.
  return AddMethod("DBRecSet", *this, 2, MakeFunctor(this, &Self::Construct)) &&
         AddMethod("select", *this, -1,
                   new QNBArgsFunctor<Bind_RecordSetBase, int32_t>(base, &Self::Select)) &&
         AddMethod("ok", *this, 0, MakeFunctor(this, &Self::Ok)) &&
         AddMethod("copyToStorage", *this, 1, MakeFunctor(this, &Self::CopyToStorage)) &&
         AddCursorMethods() && AddMethod("clear", *this, 0, MakeFunctor(base, &Bind_RecordSetBase::Clear)) &&
         AddFieldMethods();
}

// A refused call or a missing server leaves m_recordSet untouched.
void Bind_CDBRecSet::Construct(const CLunexString& database, const CLunexString& statement) {
  if (RecordSetQueryRefused("DBRecSet")) return;
  if (CDBServer* server = RecordSetDatabaseServer())
    // The method has no result: a statement that failed leaves the record set empty, which "ok"
    // and "getNumRecs" show.
    (void)server->Select(database, statement, m_recordSet, false);
}

// This reports the cursor, not the statement. After a select with one row it is true, and after
// one "next" past that row it is false, although the statement succeeded.
bool Bind_CDBRecSet::Ok() { return !IsEof(); }

// The key is placed under the session path valid at the time of this call, which need not be that
// of the run that created the object.
void Bind_CDBRecSet::CopyToStorage(const CLunexString& key) {
  CDBServer* server = RecordSetDatabaseServer();
  if (server == nullptr) return;
  const CString path = JoinKey(CString(GetSessionPath().c_str()), CString(key.c_str()));
  // Nothing for an empty path or an empty handle.
  server->CopyRecordSetToStore(m_recordSet.GetRecSet(), RecordSetText(path));
}

// ---- ZTable ------------------------------------------------------------------------------------------

IObjectBind* Bind_CQNZTable::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_CQNZTable(), context, node, table, true);
}

// Only a table that never reached the store is deleted here. One that was stored is known by its
// path alone and outlives this object.
Bind_CQNZTable::~Bind_CQNZTable() { delete m_ownedTable; }

// Unlike DBRecSet, the creating expression must have exactly three arguments: store path,
// prototype and statement id. Any other count fails the registration before a method is added.
bool Bind_CQNZTable::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  if (!rebind) {
    TreeNode* node = GetCreatingNode();
    if (node == nullptr || node->GetChildCount() != 3) return false;
    // Done on the first registration only. Repeating it on a rebind would evaluate the script's
    // argument expressions again and could make a second table, losing the pointer to an owned
    // first one. The argument value must stay alive until Bind returns, because the table
    // reference points into it.
    OBVal arguments = EvaluateCreatingArguments(*this);
    auto& table = static_cast<ArgSymt&>(*arguments.GetObject());
    Bind(ArgumentText(table, 0), ArgumentText(table, 1), ArgumentText(table, 2));
    // Only values of this one type are held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<Bind_CQNZTable>(this, false), false);
  }
  using Self = Bind_CQNZTable;
  Bind_RecordSetBase* base = this;
  return AddMethod("select", *this, -1,
                   new QNBArgsFunctor<Bind_RecordSetBase, int32_t>(base, &Self::Select)) &&
         AddMethod("ok", *this, 0, MakeFunctor(this, &Self::Ok)) && AddCursorMethods() &&
         AddMethod("clear", *this, 0, MakeFunctor(base, &Bind_RecordSetBase::Clear)) &&
         AddMethod("update", *this, 1, MakeFunctor(this, &Self::Update)) &&
         AddMethod("getValue", *this, 1, MakeFunctor(this, &Self::ReadValue)) &&
         AddMethod("getValueAsString", *this, 2, MakeFunctor(this, &Self::ReadValueAsString)) &&
         AddMethod("instProduct", *this, 1, MakeFunctor(this, &Self::InstProduct)) &&
         AddMethod("resetParameter", *this, 1, MakeFunctor(this, &Self::ResetParameter)) && AddFieldMethods();
}

// Ends in one of three states: a table owned by this object, a path to a table in the store, or
// neither. At most one of m_ownedTable and m_storePath is set, and GetZTable relies on that.
void Bind_CQNZTable::Bind(const CLunexString& storePath, const CLunexString& prototype,
                          const CLunexString& statementId) {
  // Without a store path the table is private to this object, and other scripts cannot find it by
  // path.
  if (storePath.empty()) {
    m_ownedTable = RecordSetCreateZTable(prototype, statementId);
    return;
  }
  // The dot stays when the session path is empty: the path the catalogue's scripts store under.
  const CLunexString path = DotJoin(GetSessionPath(), storePath);
  IQNObject* stored = nullptr;
  // A Z-table already at the path is shared as it is; prototype and statement id are then ignored.
  // An object of another type does not count as found, and the code goes on to create a table for
  // that path.
  if (CQNSStore::GetObject(path, stored) && dynamic_cast<CQNZTable*>(stored) != nullptr) {
    m_storePath = path;
    return;
  }
  // The prototype "-1" asks for an existing table only. When none was found the object stays
  // without one: its cursor and field methods give their neutral answers and "ok" is false.
  if (prototype == "-1") return;
  CQNZTable* table = RecordSetCreateZTable(prototype, statementId);
  // Once the store has accepted the table it is the owner, so only the path is remembered and not
  // the pointer.
  if (CQNSStore::SetObject(path, table, false)) {
    m_storePath = path;
  } else {
    // A path the store refuses: the table stays this object's own.
    m_ownedTable = table;
  }
}

// A stored table is looked up on each call because other code may replace or remove it between two
// calls, and a kept pointer would then dangle. If something other than a Z-table now sits at the
// path, the cast gives null, the same as for a missing entry.
CQNZTable* Bind_CQNZTable::GetZTable() {
  if (m_ownedTable != nullptr) return m_ownedTable;
  if (m_storePath.empty()) return nullptr;
  IQNObject* stored = nullptr;
  if (!CQNSStore::GetObject(m_storePath, stored)) return nullptr;
  return dynamic_cast<CQNZTable*>(stored);
}

// A Z-table is itself a CDBRecSet, and this is how the shared cursor and field methods reach its
// rows. Null is a valid answer, which GetOpenRecordSet handles.
CDBRecSet* Bind_CQNZTable::GetRecordSet() { return GetZTable(); }

bool Bind_CQNZTable::Ok() { return GetZTable() != nullptr && !IsEof(); }

// False without a table; otherwise the answer is that of the query, with the script's flag handed
// on.
bool Bind_CQNZTable::Update(bool force) {
  CQNZTable* table = GetZTable();
  return table != nullptr && table->Query(nullptr, force);
}

OBVal Bind_CQNZTable::ReadValue(const CLunexString& path) { return ScriptValueAt(GetZTable(), path); }

CLunexString Bind_CQNZTable::ReadValueAsString(const CLunexString& path, const CLunexString& format) {
  return ValueTextAt(GetZTable(), path, format);
}

// Turns a row of the table into an object of its own and puts it into the store under the session
// path. True means that the store has taken it over.
bool Bind_CQNZTable::InstProduct(const CLunexString& path) {
  CQNZTable* table = GetZTable();
  CQNContainer* product = table != nullptr ? table->CreateRowObject() : nullptr;
  if (product == nullptr) return false;
  if (CQNSStore::SetObject(DotJoin(GetSessionPath(), path), product, false)) return true;
  // A path the store refuses leaves the product with its maker.
  CQNObjectFactory::Instance().Destroy(product);
  return false;
}

// False when there is no table, as well as when the table itself answers false for the name.
bool Bind_CQNZTable::ResetParameter(const CLunexString& name) {
  CQNZTable* table = GetZTable();
  return table != nullptr && table->ClearParameter(name);
}

}  // namespace QNB
