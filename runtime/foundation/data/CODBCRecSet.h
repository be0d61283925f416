// CODBCRecSet.h - the record set over an ODBC query, with one dynamically typed field per column.
//
// CODBCRecordset reads any query without a compiled-in column list: before the first fetch of a
// new result it describes the result columns and gives each a CDBField whose value type follows
// the column's SQL type (see BindFields in the .cpp for the table). It keeps no rows of its own:
// it is a cursor over the data source, one current row at a time, fetched on every move.
//
// Design notes:
// 1. Field names are stored upper-cased and looked up upper-cased, so look-up ignores case. A
//    name already taken gets "2", then "3" ... appended, the first free one wins (ID, ID, ID2 give
//    ID, ID2, ID22).
// 2. Types come from the columns' declared SQL types, never from the values: a column whose first
//    row is NULL has its type all the same and that row reads as NULL.
// 3. The record count (GetCount) is the number of rows the cursor has reached so far; GetNumRecs
//    of a scrollable result walks to the end to count (and leaves the cursor there).
// 4. Failures never throw. Open answers false; the moves swallow driver errors (the cursor then
//    stands on no row). Every failure writes a log line and keeps the driver's message as the last
//    error text, here and in the connection.
// 5. The statement belongs to the connection's handle. A connection that closes first takes the
//    statement back (CODBCConnection), and the record set then reads as an empty result.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/IRecSet.h"
#include "foundation/text/CLunexString.h"
#include "platform/framework/CString.h"

class CODBCConnection;

// Open types of the second and third Open, as the window framework numbers them; -1
// (kRecSetDefaultOpenType) chooses a snapshot.
inline constexpr int kODBCOpenDynaset = 0;
inline constexpr int kODBCOpenSnapshot = 1;
inline constexpr int kODBCOpenForwardOnly = 2;
inline constexpr int kODBCOpenDynamic = 3;
// Option bit: the record set does not change the data source (Delete does nothing).
inline constexpr uint32_t kODBCOptionReadOnly = 0x0004;

// A date and time as a date column holds it (the driver's timestamp record).
struct CDBTimestamp {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  uint32_t fraction = 0;  // billionths of a second
};

// The result of CDBField::AsDate: a date and time with its status. A null date stands for "no
// value"; an invalid date for a value that is no date.
struct CDBDateTime {
  enum Status { kValid = 0, kInvalid = 1, kNull = 2 };
  Status status = kNull;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool IsValid() const { return status == kValid; }
};

// One column's value in the current row: a RecSetFieldType code, the value of that type, the null
// flag (set after construction and for a NULL value), the upper-cased field name and the text form
// that AsString leaves behind. A field of type kFieldTypeNone has no storage and reads as empty.
class CDBField {
public:
  CDBField() = default;
  virtual ~CDBField() = default;
  CDBField(const CDBField&) = delete;
  CDBField& operator=(const CDBField&) = delete;

  int GetType() const { return m_type; }
  bool IsNull() const { return m_isNull; }
  const CString& GetName() const { return m_name; }

  // The conversions below give the neutral value (false, ' ', 0, 0.0) for a null field or one of
  // type kFieldTypeNone. From text: the first character (T or 1 is true) or the C library's
  // decimal conversion; date and binary values convert to the neutral value.
  bool AsBool() const;
  char AsChar() const;
  int16_t AsShort() const;
  int32_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  // The text form, also kept in the field: bool "T"/"F", a character, "%hd", "%ld", "%f", "%g"
  // (empty for a null double), the date in the user's locale format ("00.00.0000" when no valid
  // date is stored), the text, the bytes of a binary value; empty for kFieldTypeNone.
  const CString& AsString();
  // Null flag or kFieldTypeNone: a null date. Numbers: seconds since 1970-01-01 in local time.
  // Date: the stored record. Text: parsed in the user's locale format (or ISO 8601). Else invalid.
  CDBDateTime AsDate() const;
  // The raw value word: the number's bits, or the address of the stored text, date record or
  // binary value; 0 for kFieldTypeNone.
  uint64_t GetValueWord() const;
  // Replaces the value from a text by the field's type (the C library's conversions for numbers,
  // the user's locale or ISO 8601 for dates, T or 1 for true); binary and untyped fields stay as
  // they are. Clears the null flag where a value was stored. The data source is not changed.
  void SetValue(const CString& text);

private:
  friend class CODBCRecordset;

  // Sets the type and empties the value; the null flag is set.
  void Reset(int type);

  int m_type = kFieldTypeNone;
  bool m_isNull = true;
  CString m_name;
  CString m_textForm;
  union {
    bool boolValue;
    uint8_t charValue;
    int16_t shortValue;
    int32_t longValue;
    float floatValue;
    double doubleValue;
  } m_number{};
  CDBTimestamp m_date;
  CString m_text;
  std::string m_binary;
};

class CODBCRecordset : public IRecSet {
public:
  using IRecSet::GetBool;
  using IRecSet::GetChar;
  using IRecSet::GetDouble;
  using IRecSet::GetFieldNr;
  using IRecSet::GetFieldType;
  using IRecSet::GetFloat;
  using IRecSet::GetInt;
  using IRecSet::GetLong;
  using IRecSet::GetShort;
  using IRecSet::GetString;
  using IRecSet::GetVal;
  using IRecSet::SetVal;

  CODBCRecordset();
  // Clears the record set (its statement goes back to the connection).
  ~CODBCRecordset() override;
  CODBCRecordset(const CODBCRecordset&) = delete;
  CODBCRecordset& operator=(const CODBCRecordset&) = delete;

  // Not supported: false.
  [[nodiscard]] bool Open(CDBConnection* connection, bool keepQualifiedNames, const char* query) override;
  // Runs the query on an open CODBCConnection with an open type (kODBCOpen..., -1 a snapshot) and
  // options (kODBCOptionReadOnly); the cursor then stands on the first row, or at the end. False,
  // with the driver's message as last error text, when the connection is of another kind or not
  // open or the query fails.
  [[nodiscard]] bool Open(CDBConnection* connection, const char* query, int openType,
                          uint32_t options) override;
  // The same on the connection of the previous Open; false when there was none.
  [[nodiscard]] bool Open(int openType, const char* query, uint32_t options) override;
  // A fetch with the RecSetMoveDirection (n counts for absolute and relative moves); a forward-only
  // result moves only to the next row. After a fetch without a row the cursor is at the end.
  void Move(int32_t n, int16_t direction) override;
  // The rows reached so far.
  int32_t GetCount() override;
  // Forward-only: GetCount. Otherwise counts by walking from the first row to the end, where the
  // cursor stays; -1 when the result has no rows.
  int32_t GetNumRecs() override;
  // Always -1: the position is the data source's.
  int32_t GetPosition() override;
  int16_t GetNumFields() override;
  // To the first row; nothing for a forward-only result or while no row was reached.
  void GoTop() override;
  void MoveNext() override;
  void Next() override;
  void Skip(int32_t n) override;
  // Deletes the current row in the data source; nothing for a read-only record set or connection.
  void Delete() override;
  bool IsEof() override;
  // Upper-cased, then looked up; -1 when absent.
  int GetFieldNr(const CLunexString& name) override;
  CString GetFieldName(int index) override;
  // CDBField::SetValue of the field; false outside the columns or with no current row. The data
  // source is not changed.
  [[nodiscard]] bool SetVal(int index, const CLunexString& value) override;
  // AsString of the field; false and an empty text outside the columns or with no current row.
  [[nodiscard]] bool GetVal(int index, CLunexString& value) override;
  // The column's field type, also at the end; kFieldTypeNone outside the columns.
  int GetFieldType(int index) override;
  // The field's conversions (CDBField); outside the columns false, '\0', 0, 0.0 or an empty text.
  bool GetBool(int index) override;
  char GetChar(int index) override;
  int16_t GetShort(int index) override;
  int GetInt(int index) override;
  int32_t GetLong(int index) override;
  float GetFloat(int index) override;
  double GetDouble(int index) override;
  CString GetString(int index) override;
  // Closes the statement and deletes the fields; the record set can be opened again.
  void Clear() override;
  // None: no rows are kept.
  CLunexStringList* GetCurrentRow() override;

  // The field of a column, null when there is none.
  CDBField* GetField(int index);
  CDBField* GetField(const char* name);
  CDBField* GetField(const CLunexString& name);
  CDBDateTime GetDate(int index);
  CDBDateTime GetDate(const char* name);
  CDBDateTime GetDate(const CLunexString& name);
  uint64_t GetValueWord(int index);
  uint64_t GetValueWord(const char* name);
  uint64_t GetValueWord(const CLunexString& name);

  bool IsOpen() const { return m_statement != nullptr; }
  bool IsForwardOnly() const { return m_forwardOnly; }
  // The diagnostic text of this record set's last failure; empty while nothing failed.
  const CLunexString& GetLastError() const { return m_lastError; }

private:
  friend class CODBCConnection;

  // Describes the result columns and sets up one field per column.
  void BindFields();
  // Reads the current row's values into the fields.
  void ExchangeFields();
  // Empties every field's value and sets its null flag (no current row).
  void NullFields();
  // Follows the cursor's row and the record count after a fetch (ODBC orientation and offset).
  void UpdatePosition(int16_t orientation, int64_t offset, bool gotRow);
  void CloseStatement();
  // Called by the connection before it disconnects: frees the statement and forgets the connection.
  void ReleaseStatement();
  void Fail(const char* where, const CLunexString& message);

  CODBCConnection* m_connection = nullptr;
  void* m_statement = nullptr;  // SQLHSTMT
  std::vector<std::unique_ptr<CDBField>> m_fields;
  std::map<std::string, int> m_nameMap;
  int16_t m_columnCount = 0;
  bool m_bindNeeded = false;
  bool m_forwardOnly = false;
  bool m_readOnly = false;
  bool m_eof = true;
  bool m_moveFailed = false;     // the last Move met a driver error
  int32_t m_row = -1;            // 0-based row of the cursor, or a negative mark (before, after, unknown)
  int32_t m_recordCount = 0;     // rows reached so far
  bool m_countComplete = false;  // every row has been reached: m_recordCount is the result's size
  CLunexString m_lastError;
};
