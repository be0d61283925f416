// CDrives.h - the list of drive combinations a combination request returns and a search keeps.
//
// A result table whose rows are drive records. Besides the table operations it saves itself with
// the project and writes the result table of the selection pages into the value store, or as
// plain lists of texts for script callers. The page table leaves out the library's row number
// "ZeilenNummer", shows the cooling column as the cooling number of the drive's settings and the
// motor column as the displayed motor; with utilisation it starts with two utilisation columns,
// of force for a linear-motor list (headers "Fmax" and "vFmax"), of torque otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "selection-client/data/ACOMDataArray.h"

class CDCBusValues;
class CDrive;
class CDriveColumns;
struct SAFEARRAY;

class CDrives : public ACOMDataArray {
public:
  // Out of line: the pending drives' deleter needs CDrive complete.
  CDrives();
  // A copy of the drives converted; drives a conversion left to convert when asked stay behind.
  CDrives(const CDrives& other);
  ~CDrives() override;

  // The table's conversion; the drives it makes start from the not-computed DC-bus values of
  // the first one (their unit look-ups answer the same within one conversion).
  [[nodiscard]] bool FromSafeArray(SAFEARRAY* array, int32_t listType, bool append) override;
  // A drive for the current headers: the drives made for the same headers share their names.
  [[nodiscard]] ACOMData* CreateRow() override;

  // Take ownership; a null drive is ignored. InsertFront makes the drive row 0 (the simulated
  // drive of a search).
  void Append(CDrive* drive);
  void InsertFront(CDrive* drive);
  // Deletes the rows from count on and answers true for 0 <= count <= the number of rows;
  // otherwise false and nothing changes.
  [[nodiscard]] bool TruncateTo(int count);
  // The row at the index when it is a drive; null otherwise.
  CDrive* GetDrive(int index) const;

  // Asks the following conversions to leave out each row that repeats a row kept before it: one
  // with the motor, controller and supply texts of a kept drive that is equal to it both ways
  // (CDrive::IsEqualBothWays). A repeat is mostly told from the library's cells alone, without
  // being converted. Off for a new list.
  void SetDropRepeatedRows(bool drop) { m_dropRepeatedRows = drop; }
  // Whether the last conversion dropped repeats. The answer's rows: after such a conversion the
  // rows it read, kept and dropped, numbered from the rows the list held before it; otherwise the
  // list's rows. For each drive that conversion kept, in order, its number; empty without dropping.
  bool DroppedRepeatedRows() const { return m_droppedRepeatedRows; }
  int GetAnswerRowCount() const { return m_droppedRepeatedRows ? m_answerRowCount : GetRowCount(); }
  const std::vector<int>& GetAnswerRowsOfKeptDrives() const { return m_answerRowsOfKept; }

  // Tells the next conversion that drops repeats that its array stays readable until
  // ForgetAnswerTable (or the next conversion): the drives it keeps are then converted only when
  // GetKeptDrive asks for them. The setter's caller keeps the array and calls ForgetAnswerTable
  // before destroying it.
  void SetTableStays(bool stays) { m_tableStays = stays; }
  // The drives the last conversion kept, converted or not.
  int GetKeptDriveCount() const;
  // The kept drive at the index, converted now when it was not (the ones before it too, in
  // order); null outside 0 .. GetKeptDriveCount() - 1.
  CDrive* GetKeptDrive(int index);
  // Drives not converted yet are dropped; the array is not read any more.
  void ForgetAnswerTable();

  // Below the path: "HEADER_SIZE", "HEADERS.HEADER[i]", "RESULT_ARRAY_SIZE" (every row counts)
  // and each drive's record at "RESULTS.RESULT_ARRAY[i]", i its position. Always true.
  [[nodiscard]] bool Save(const CLunexString& path) const;
  // Empties the list, then reads what Save writes; drives whose record has no values are dropped.
  // True without "HEADER_SIZE" or without "RESULT_ARRAY_SIZE"; otherwise true when at least one
  // drive was loaded.
  [[nodiscard]] bool Load(const CLunexString& path);

  // The page table at the path (whatever was there removed first): "HEADER[n].TITLE" and
  // ".TOOLTIP" per shown column, and per drive j "DRIVES[j].userdata", ".style" ("DriveInvalid"
  // for an invalid drive) and ".ATTRIBUTE[k]" per shown column. Titles are the translation of
  // "HEADER_" and the column name, or the bare name when there is none. Nothing is written
  // without rows or headers.
  void WriteTable(const CLunexString& path, bool withoutUtilization) const;
  // The shown columns' titles of the headers, appended to titles; nothing without headers.
  void WriteHeaders(const CLunexStringList& headers, CLunexStringList& titles, bool withoutUtilization) const;
  // One list of texts per drive, as the page table's attributes, appended to rows; nothing
  // without rows.
  void WriteRows(std::vector<CLunexStringList>& rows, bool withoutUtilization) const;

protected:
  void ConvertRows(SAFEARRAY* array, const CLunexStringList& headers, int32_t listType, int32_t lastRow,
                   int32_t columnCount) override;

private:
  // The columns of the headers the last row was made for.
  std::shared_ptr<const CDriveColumns> m_columns;
  // While FromSafeArray runs: the DC-bus values of its first drive, once made.
  bool m_converting = false;
  // While FromSafeArray runs: m_columns were made from or compared with its headers.
  bool m_columnsMatchConversion = false;
  std::shared_ptr<const CDCBusValues> m_convertedDCBusValues;
  // A kept row of the array not converted yet, with its drive when the repeat test made it.
  struct CPendingDrive {
    int32_t row;
    std::unique_ptr<CDrive> drive;
  };
  bool m_tableStays = false;
  SAFEARRAY* m_table = nullptr;
  int32_t m_tableListType = 0;
  int32_t m_tableColumnCount = 0;
  std::shared_ptr<const CDriveColumns> m_tableColumns;
  std::shared_ptr<const CDCBusValues> m_tableDCBusValues;
  std::vector<CPendingDrive> m_pending;
  size_t m_nextPending = 0;
  bool m_dropRepeatedRows = false;
  bool m_droppedRepeatedRows = false;
  int m_answerRowCount = 0;
  std::vector<int> m_answerRowsOfKept;
};
