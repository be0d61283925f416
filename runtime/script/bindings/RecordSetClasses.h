// RecordSetClasses.h - DBRecSet and ZTable: scripts walk the rows of database queries.
//
// DBRecSet runs a query on one of the database server's named connections into a record set of
// its own; the script walks the rows, reads and writes fields and copies the current row into
// the value store. ZTable binds a Z-table (CQNZTable): one that lies in the value store, or a new
// one made from a catalogue object and a statement id; it offers the same cursor and field
// methods over the Z-table's own record set, plus its values, its query and instancing a product
// from the current row.
//
// Neither class raises a script error. Without a record set (a DBRecSet before its first query,
// a ZTable that bound no table) every method gives its neutral answer: false, 0, the empty text,
// -1 for field numbers, isEof true (so a loop over the rows ends), and touches nothing.
//
// A ZTable bound to a table of the value store looks the table up at its store path whenever it
// uses it, so a script that replaces or removes that node leaves an object without a table,
// never one that points at a deleted table.
//
// Both run the SQL a script gives to "select": DBRecSet is refused in restricted evaluations
// (the registry's restricted-name table), and "select" of either class, like the method
// "DBRecSet", answers 0 there with the restricted line, also on an object made outside. A
// ZTable's own query ("update") runs the catalogue's stored statement and stays allowed.
#pragma once

#include <cstdint>

#include "foundation/data/IRecSet.h"
#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"
#include "script/engine/values/OBVal.h"

class CQNZTable;
class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class ArgSymt;

// The cursor and field methods both classes share, over the record set the class names.
class Bind_RecordSetBase : public ObjectBind {
public:
  // (database name, statement[, keep qualified names]): the record count of the query run on
  // that connection into the record set; 0 with the record set kept for a connection the
  // database server does not know; 0 with nothing done for any other argument count.
  [[nodiscard]] int32_t Select(ArgSymt& arguments);
  [[nodiscard]] int32_t GetNumRecs();
  [[nodiscard]] int GetNumFields();
  void GoTop();
  void Next();
  void Go(int count);
  void Delete();
  [[nodiscard]] bool IsEof();
  [[nodiscard]] bool CheckFieldExist(const CLunexString& name);
  [[nodiscard]] int GetFieldNr(const CLunexString& name);
  CLunexString GetFieldName(int index);
  void Clear();
  [[nodiscard]] bool SetVal(const CLunexString& name, const CLunexString& value);
  bool GetBool(const CLunexString& name);
  int GetInt(const CLunexString& name);
  double GetDouble(const CLunexString& name);
  CLunexString GetString(const CLunexString& name);
  [[nodiscard]] bool SetValFromIdx(int index, const CLunexString& value);
  bool GetBoolFromIdx(int index);
  int GetIntFromIdx(int index);
  double GetDoubleFromIdx(int index);
  CLunexString GetStringFromIdx(int index);

protected:
  // The record-set handle the methods act on; null when there is none (no Z-table).
  virtual CDBRecSet* GetRecordSet() = 0;
  // The handle when it holds a record set, else null.
  IRecSet* GetOpenRecordSet();
  // The operation's answer on the open record set; the neutral answer without one.
  template <class R, class F>
  R OnRecordSet(R neutral, F&& operation);
  // The session path of the running script (or of the context the object was made in).
  CLunexString GetSessionPath() const;
  // Adds "size" to "getFieldName", in that order.
  [[nodiscard]] bool AddCursorMethods();
  // Adds "setVal" to "getStringFromIdx", in that order.
  [[nodiscard]] bool AddFieldMethods();
};

class Bind_CDBRecSet final : public Bind_RecordSetBase {
public:
  // The class factory; every creating expression makes an object without a record set.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The method "DBRecSet": Select with the two arguments and qualified names cut.
  void Construct(const CLunexString& database, const CLunexString& statement);
  [[nodiscard]] bool Ok();
  // Writes the current row below the key resolved against the session path (nothing when both
  // are empty); a column name with dots makes nested nodes.
  void CopyToStorage(const CLunexString& key);

protected:
  CDBRecSet* GetRecordSet() override { return &m_recordSet; }

private:
  CDBRecSet m_recordSet;
};

class Bind_CQNZTable final : public Bind_RecordSetBase {
public:
  // The class factory: exactly three constructor arguments (store path, prototype, statement
  // id); any other count refuses the object.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  ~Bind_CQNZTable() override;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The bound Z-table, null when there is none.
  CQNZTable* GetZTable();
  [[nodiscard]] bool Ok();
  // Runs the Z-table's query again (unless it is current and force is off); true for an empty
  // statement or one that found records; false without a Z-table.
  [[nodiscard]] bool Update(bool force);
  OBVal ReadValue(const CLunexString& path);
  // The value's text through the format text (the default format for an empty one).
  CLunexString ReadValueAsString(const CLunexString& path, const CLunexString& format);
  // Stores a copy of the catalogue object named like the table, filled from the current row, at
  // the session path "." path; the store's answer, false without such an object.
  [[nodiscard]] bool InstProduct(const CLunexString& path);
  // Clears the named query parameter (every one for an empty name); false without a Z-table.
  [[nodiscard]] bool ResetParameter(const CLunexString& name);

protected:
  CDBRecSet* GetRecordSet() override;

private:
  // Binds the table from the three constructor texts, or none (see the constructor rules).
  void Bind(const CLunexString& storePath, const CLunexString& prototype, const CLunexString& statementId);

  // The table this object made and deletes, or null.
  CQNZTable* m_ownedTable = nullptr;
  // The store path of a table that belongs to the value store; empty otherwise.
  CLunexString m_storePath;
};

}  // namespace QNB
