// IRecSet.h - the cursor every database result is read through, and the handle that owns one.
//
// A record set is one query's rows with field lookup by name and index and typed getters. The
// SQLite result, the ODBC record set and the text-database record set implement IRecSet; callers
// never make one themselves but hand a CDBRecSet to the database server, which creates the record
// set of the connection's kind, opens it and leaves it in the handle.
//
// Cursor: rows are numbered from 0. After a successful open the cursor stands on row 0, or at the
// end when there are no rows; at the end (IsEof) it stands on no row. Reads past the end or of
// unknown fields give neutral values (false, 0, 0.0, an empty text); nothing throws.
//
// Operations by name look the name up with GetFieldNr and then behave as the by-index form; the
// by-name forms here do exactly that, so a back end overrides them only where it differs (and
// then brings the other overloads back into scope with a using-declaration).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "foundation/text/CLunexString.h"
#include "platform/framework/CString.h"

class CDBConnection;
class CLunexStringList;

// Field type codes of GetFieldType: the window framework's database-variant codes, used unchanged
// by every back end. SQLite results report only long, double and text; text databases only text.
enum RecSetFieldType : int {
  kFieldTypeNone = 0,  // no such field, or null
  kFieldTypeBool = 1,
  kFieldTypeUnsignedChar = 2,
  kFieldTypeShort = 3,
  kFieldTypeLong = 4,  // 32-bit integer
  kFieldTypeFloat = 5,
  kFieldTypeDouble = 6,
  kFieldTypeDateTime = 7,
  kFieldTypeText = 8,
  kFieldTypeBinary = 9,
};

// The second argument of Move: the ODBC fetch orientations.
enum RecSetMoveDirection : int16_t {
  kMoveNext = 1,
  kMoveFirst = 2,
  kMoveLast = 3,
  kMovePrevious = 4,
  kMoveAbsolute = 5,  // to row n
  kMoveRelative = 6,  // by n rows
};

// The row a cursor over rowCount rows in memory stands on after Move(n, direction) from row; an
// unknown direction leaves it where it was. A move before the first row answers -1 and one past
// the last answers rowCount (no row either way), so a relative move of any size neither overflows
// nor leaves the cursor so far out that a step back would not return to the rows.
int32_t MoveCursorRow(int32_t row, int32_t rowCount, int32_t n, int16_t direction);

// The defaults of the second Open: open type and options chosen by the back end.
inline constexpr int kRecSetDefaultOpenType = -1;
inline constexpr uint32_t kRecSetDefaultOptions = 0;

class IRecSet {
public:
  virtual ~IRecSet() = default;

  // Runs the query on the connection; keepQualifiedNames keeps field names of the form
  // table.column whole. False when the query did not run (or the connection is not of the back
  // end's kind).
  [[nodiscard]] virtual bool Open(CDBConnection* connection, bool keepQualifiedNames, const char* query) = 0;
  // Runs the query with an open type and options (kRecSetDefaultOpenType, kRecSetDefaultOptions).
  [[nodiscard]] virtual bool Open(CDBConnection* connection, const char* query, int openType,
                                  uint32_t options) = 0;
  // Reopens on the connection given before; only the ODBC back end acts, the others answer true.
  [[nodiscard]] virtual bool Open(int openType, const char* query, uint32_t options) = 0;
  // Moves the cursor by a RecSetMoveDirection (the back ends differ in which they honour).
  virtual void Move(int32_t n, int16_t direction) = 0;
  // The record count as the back end keeps it.
  virtual int32_t GetCount() = 0;
  // The number of records of the result.
  virtual int32_t GetNumRecs() = 0;
  // The index of the current row.
  virtual int32_t GetPosition() = 0;
  virtual int16_t GetNumFields() = 0;
  // To row 0.
  virtual void GoTop() = 0;
  virtual void MoveNext() = 0;
  // To the next row; failures of the back end are swallowed.
  virtual void Next() = 0;
  virtual void Skip(int32_t n) = 0;
  // Removes the current row from the result.
  virtual void Delete() = 0;
  // True when the cursor stands on no row.
  virtual bool IsEof() = 0;
  // True when GetFieldNr finds the name.
  virtual bool CheckFieldExist(const CString& name);
  // The field index of the name, -1 when unknown. The first two forms use the third.
  virtual int GetFieldNr(const std::string& name);
  virtual int GetFieldNr(const char* name);
  virtual int GetFieldNr(const CLunexString& name) = 0;
  // The field's name; empty for an unknown index.
  virtual CString GetFieldName(int index) = 0;
  // Replaces a field's value in the current row; false when there is no such field or row.
  [[nodiscard]] virtual bool SetVal(int index, const CLunexString& value) = 0;
  [[nodiscard]] virtual bool SetVal(const CLunexString& name, const CLunexString& value);
  // The value as text; false and an empty text when there is no such field or row.
  [[nodiscard]] virtual bool GetVal(int index, CLunexString& value) = 0;
  [[nodiscard]] virtual bool GetVal(const CLunexString& name, CLunexString& value);
  // A RecSetFieldType; kFieldTypeNone for an unknown field.
  virtual int GetFieldType(int index) = 0;
  virtual int GetFieldType(const CLunexString& name);

  // The typed getters never fail: a missing field or row gives the type's neutral value; each
  // back end converts its stored values by its own rules.
  virtual bool GetBool(int index) = 0;
  virtual bool GetBool(const char* name);
  virtual bool GetBool(const CLunexString& name);
  virtual char GetChar(int index) = 0;
  virtual char GetChar(const char* name);
  virtual char GetChar(const CLunexString& name);
  virtual int16_t GetShort(int index) = 0;
  virtual int16_t GetShort(const char* name);
  virtual int16_t GetShort(const CLunexString& name);
  virtual int GetInt(int index) = 0;
  virtual int GetInt(const char* name);
  virtual int GetInt(const CLunexString& name);
  virtual int32_t GetLong(int index) = 0;
  virtual int32_t GetLong(const char* name);
  virtual int32_t GetLong(const CLunexString& name);
  virtual float GetFloat(int index) = 0;
  virtual float GetFloat(const char* name);
  virtual float GetFloat(const CLunexString& name);
  virtual double GetDouble(int index) = 0;
  virtual double GetDouble(const char* name);
  virtual double GetDouble(const CLunexString& name);
  virtual CString GetString(int index) = 0;
  virtual CString GetString(const char* name);
  virtual CString GetString(const CLunexString& name);

  // Closes the record set and drops its result; the object stays usable for another Open.
  virtual void Clear() = 0;
  // The current row's texts where the back end keeps rows as texts (SQLite), else null.
  virtual CLunexStringList* GetCurrentRow() = 0;
};

class CQNTRowIterator;

// The handle a caller owns: holds at most one record set, owns it and forwards every operation
// to it. An empty handle answers neutrally: 0 for counts and positions, -1 for GetFieldNr, empty
// texts, false, and true for IsEof; the moves do nothing. Handles are passed by reference, never
// copied.
class CDBRecSet {
public:
  CDBRecSet();
  virtual ~CDBRecSet();
  CDBRecSet(const CDBRecSet&) = delete;
  CDBRecSet& operator=(const CDBRecSet&) = delete;

  // A new row iterator over this handle, owned by the caller; it must not outlive the handle.
  virtual CQNTRowIterator* CreateIterator();
  // GetNumRecs.
  virtual int Count();

  [[nodiscard]] virtual bool Open(CDBConnection* connection, bool keepQualifiedNames, const char* query);
  [[nodiscard]] virtual bool Open(CDBConnection* connection, const char* query, int openType,
                                  uint32_t options);
  [[nodiscard]] virtual bool Open(int openType, const char* query, uint32_t options);
  virtual void Move(int32_t n, int16_t direction);
  virtual int32_t GetCount();
  virtual int32_t GetNumRecs();
  virtual int32_t GetPosition();
  virtual int16_t GetNumFields();
  [[nodiscard]] virtual bool SetVal(int index, const CLunexString& value);
  [[nodiscard]] virtual bool SetVal(const CLunexString& name, const CLunexString& value);
  [[nodiscard]] virtual bool GetVal(int index, CLunexString& value);
  [[nodiscard]] virtual bool GetVal(const CLunexString& name, CLunexString& value);
  virtual int GetFieldType(int index);
  virtual int GetFieldType(const CLunexString& name);
  virtual void GoTop();
  virtual void MoveNext();
  virtual void Next();
  virtual void Skip(int32_t n);
  virtual void Delete();
  virtual bool IsEof();
  virtual bool CheckFieldExist(const CString& name);
  virtual int GetFieldNr(const std::string& name);
  virtual int GetFieldNr(const char* name);
  virtual int GetFieldNr(const CLunexString& name);
  virtual CString GetFieldName(int index);
  virtual bool GetBool(int index);
  virtual bool GetBool(const char* name);
  virtual bool GetBool(const CLunexString& name);
  virtual char GetChar(int index);
  virtual char GetChar(const char* name);
  virtual char GetChar(const CLunexString& name);
  virtual int16_t GetShort(int index);
  virtual int16_t GetShort(const char* name);
  virtual int16_t GetShort(const CLunexString& name);
  virtual int GetInt(int index);
  virtual int GetInt(const char* name);
  virtual int GetInt(const CLunexString& name);
  virtual int32_t GetLong(int index);
  virtual int32_t GetLong(const char* name);
  virtual int32_t GetLong(const CLunexString& name);
  virtual float GetFloat(int index);
  virtual float GetFloat(const char* name);
  virtual float GetFloat(const CLunexString& name);
  virtual double GetDouble(int index);
  virtual double GetDouble(const char* name);
  virtual double GetDouble(const CLunexString& name);
  virtual CString GetString(int index);
  virtual CString GetString(const char* name);
  virtual CString GetString(const CLunexString& name);
  virtual void Clear();
  virtual CLunexStringList* GetCurrentRow();

  // The held record set, null when the handle is empty.
  IRecSet* GetRecSet() const { return m_recSet.get(); }
  bool HasRecSet() const { return m_recSet != nullptr; }
  // Takes ownership of the record set (null empties the handle); the one held before is cleared
  // and deleted first, so a handle never holds two.
  void SetRecSet(IRecSet* recSet);
  // Clears and deletes the held record set; the handle is then empty.
  void DeleteRecSet();
  // Hands the held record set to the caller; the handle is then empty.
  std::unique_ptr<IRecSet> ReleaseRecSet() noexcept { return std::move(m_recSet); }

private:
  std::unique_ptr<IRecSet> m_recSet;
};

// A cursor over the rows of a handle, as the catalogue's iteration expects: each step answers
// whether it stands on a row afterwards.
class CQNTRowIterator {
public:
  explicit CQNTRowIterator(CDBRecSet& handle) : m_handle(handle) {}

  // GoTop; true when a row is there.
  [[nodiscard]] bool First();
  // Next; true when a row is there.
  [[nodiscard]] bool Next();
  // Skips n rows (a relative move); true when a row is there.
  [[nodiscard]] bool GoTo(int n);
  // One row back (a relative move); true when a row is there.
  [[nodiscard]] bool Previous();
  // To the last row and true when there are rows; false, without moving, otherwise.
  [[nodiscard]] bool Last();
  // True when the handle is empty or at its end.
  bool IsEnd() const;

private:
  CDBRecSet& m_handle;
};
