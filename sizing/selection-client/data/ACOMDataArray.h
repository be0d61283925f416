// ACOMDataArray.h - a result table of the selection library: owned rows and the column names.
//
// FromSafeArray copies the library's two-dimensional array of VARIANTs (row 0 the column names,
// every further row one result) into rows made by the derived table's CreateRow; the caller
// destroys the library's array afterwards. Values are stored by column name exactly as the
// library sends them, so a name that occurs twice lets the later column overwrite the earlier.
//
// Invariants:
//  1. Every row pointer is non-null and owned by the table; a row handed to an appending
//     operation becomes the table's.
//  2. The headers change only when new names were read or given; clearing keeps them.
//
// No lock: a table is filled on the selection worker while its owner waits, and used only by its
// owner's thread otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "selection-client/data/ACOMData.h"

struct SAFEARRAY;
struct VARIANT;

class ACOMDataArray {
public:
  // The keys of a table's store layout below its path: the number of headers, each header (with
  // "[i]" appended), the number of rows and each row's record.
  struct CStoreKeys {
    const char* headerCount;
    const char* header;
    const char* rowCount;
    const char* row;
  };
  // Saves one row below its record path; rows of another class write nothing.
  using SaveRowFunction = void (*)(const ACOMData& row, const CLunexString& rowPath);
  // A new row loaded from its record path, owned by the caller; null when it does not load.
  using LoadRowFunction = ACOMData* (*)(const CLunexString& rowPath);

  ACOMDataArray() = default;
  ACOMDataArray& operator=(const ACOMDataArray&) = delete;
  virtual ~ACOMDataArray();

  // Copies the library's array into rows of the list type. A null array gives false and changes
  // nothing. Without append the rows are deleted first, before the array is checked, so a refused
  // array leaves the table without rows (its headers stay). The array must have two dimensions
  // (rows, then columns) with lower bounds 0, at least one data row and at least two columns;
  // otherwise false. Row 0's names replace the headers when at least one was read; a data row is
  // kept only when every column had a name. True when the table holds at least one row after.
  [[nodiscard]] virtual bool FromSafeArray(SAFEARRAY* array, int32_t listType, bool append);
  // Replaces headers by the texts of row 0's elements that are strings (VT_BSTR), in column order;
  // other elements and unreadable ones are skipped. True when at least one name was read.
  [[nodiscard]] virtual bool ReadHeaders(CLunexStringList& headers, SAFEARRAY* array, int32_t columnCount);
  // A new empty row of the table's row class, owned by the caller; null when it has none. The
  // row is made for the current headers: FillRowFromSafeArray gives it the columns' positions in
  // them.
  [[nodiscard]] virtual ACOMData* CreateRow() = 0;

  // Fills one row from the array's row rowIndex: list type, then each column's value by its VARIANT
  // type (text, double, single widened to double, 32- and 16-bit integers; other types and
  // unreadable elements skipped), through the row's column setters with the column's position
  // in headers (a row made for other headers must be one that ignores the position). False, the row
  // untouched, when the headers are empty or their number differs from columnCount.
  [[nodiscard]] static bool FillRowFromSafeArray(const CLunexStringList& headers, ACOMData& row,
                                                 SAFEARRAY* array, int32_t listType, int32_t rowIndex,
                                                 int32_t columnCount);

  // Copies the other table's headers and clones of its rows in place of the own; nothing happens
  // when other is this table.
  void Assign(const ACOMDataArray& other);
  // Appends a clone of every row of the other table; a row whose clone is null is skipped.
  void AppendClones(const ACOMDataArray& other);
  // Deletes every row; the headers stay.
  void Clear();
  // headers := the table's headers.
  void GetHeaders(CLunexStringList& headers) const;
  // The headers := the list, unless the list is empty.
  void SetHeaders(const CLunexStringList& headers);
  const CLunexStringList& Headers() const { return m_headers; }

  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  // The row at the index (not a copy); null outside 0 .. count - 1.
  ACOMData* GetRow(int index) const;

protected:
  class CResultRows;
  // The elements of one row of a library array, read in place.
  class CResultRow {
  public:
    CResultRow(SAFEARRAY* array, int32_t row, int32_t columnCount);
    // The element at the column; null when it cannot be read.
    const VARIANT* Element(int32_t column) const {
      if (m_first == nullptr) return LookUp(column);
      return reinterpret_cast<const VARIANT*>(m_first + static_cast<std::ptrdiff_t>(column) * m_stride);
    }

  private:
    friend class ACOMDataArray::CResultRows;
    CResultRow(SAFEARRAY* array, int32_t row, const unsigned char* first, std::ptrdiff_t stride)
        : m_array(array), m_row(row), m_first(first), m_stride(stride) {}
    const VARIANT* LookUp(int32_t column) const;

    SAFEARRAY* m_array;
    int32_t m_row;
    const unsigned char* m_first = nullptr;
    std::ptrdiff_t m_stride = 0;
  };

  // Rows 1 .. lastRow of an array, read in place: rows lie one stride apart as a row's elements
  // do, so with the first and the last row readable each row is found without a look-up;
  // otherwise each row looks its elements up as CResultRow does.
  class CResultRows {
  public:
    CResultRows(SAFEARRAY* array, int32_t lastRow, int32_t columnCount);
    CResultRow Row(int32_t row) const;

  private:
    SAFEARRAY* m_array;
    int32_t m_columnCount;
    const unsigned char* m_firstRow = nullptr;
    std::ptrdiff_t m_rowStride = 0;
    std::ptrdiff_t m_stride = 0;
  };

  // A deep copy: the headers and clones of the rows.
  ACOMDataArray(const ACOMDataArray& other);

  // FromSafeArray's rows 1 .. lastRow, checked and with their headers read: each one made by
  // CreateRow, filled by FillRowFromSafeArray and appended when both succeed.
  virtual void ConvertRows(SAFEARRAY* array, const CLunexStringList& headers, int32_t listType,
                           int32_t lastRow, int32_t columnCount);

  // Writes the header count, the headers, the row count (every row counts) and each row at its
  // position's record path.
  void SaveToStore(const CLunexString& path, const CStoreKeys& keys, SaveRowFunction saveRow) const;
  // Empties headers and rows, then reads what SaveToStore writes (an absent header reads as "").
  // True without a header count, or with headers but without a row count; otherwise true when at
  // least one row was loaded. A count above kMaxStoredTableEntries ends the load there: false and a
  // log line.
  [[nodiscard]] bool LoadFromStore(const CLunexString& path, const CStoreKeys& keys, LoadRowFunction loadRow);

  // Takes ownership; a null row is ignored.
  void AppendRow(ACOMData* row);
  void InsertRowAtFront(ACOMData* row);
  // Deletes the rows from the index to the end.
  void EraseRowsFrom(int index);

private:
  std::vector<std::unique_ptr<ACOMData>> m_rows;
  CLunexStringList m_headers;
};
