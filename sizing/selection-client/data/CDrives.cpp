// CDrives.cpp - the result list of drives: store layout and the result table of the pages.
#include "selection-client/data/CDrives.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/automation/Automation.h"
#include "platform/automation/Variant.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/internal/CDriveColumns.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

constexpr const char* kRowNumberColumn = "ZeilenNummer";
constexpr const char* kCoolingColumn = "Kuehlart";
constexpr const char* kMotorColumn = "Motor";

const ACOMDataArray::CStoreKeys kDriveListKeys = {"HEADER_SIZE", "HEADERS.HEADER", "RESULT_ARRAY_SIZE",
                                                  "RESULTS.RESULT_ARRAY"};

void SaveDriveRow(const ACOMData& row, const CLunexString& rowPath) {
  // Always true.
  if (const auto* drive = dynamic_cast<const CDrive*>(&row)) (void)drive->Save(rowPath);
}

ACOMData* LoadDriveRow(const CLunexString& rowPath) {
  auto drive = std::make_unique<CDrive>();
  return drive->Load(rowPath) ? drive.release() : nullptr;
}

// One shown column of the page table.
struct CShownColumn {
  CLunexString title;
  CLunexString tooltip;
};

// The translation of "HEADER_" and the name; the bare name when the key has no translation.
CLunexString ColumnTitle(const CLunexString& name) {
  const CLunexString key = "HEADER_" + name;
  const CLunexString title = GetAppText(key);
  return title == key ? name : title;
}

std::vector<CShownColumn> ShownColumns(const CLunexStringList& headers, bool withoutUtilization) {
  std::vector<CShownColumn> columns;
  if (!withoutUtilization) {
    const bool linearList = headers.Find("Fmax") >= 0 && headers.Find("vFmax") >= 0;
    const char* quantity = linearList ? "F" : "M";
    columns.push_back({GetAppText(CLunexString("HEADER_UTILIZATION_FACTOR_") + quantity + "CONT"),
                       GetAppText(CLunexString("TOOLTIP_UTILIZATION_FACTOR_") + quantity + "CONT")});
    columns.push_back({GetAppText(CLunexString("HEADER_UTILIZATION_FACTOR_") + quantity + "MAX"),
                       GetAppText(CLunexString("TOOLTIP_UTILIZATION_FACTOR_") + quantity + "MAX")});
  }
  const CLunexString sortHint = GetAppText("CLICK_TO_SORT");
  for (const CLunexString& name : headers) {
    if (name != kRowNumberColumn) columns.push_back({ColumnTitle(name), sortHint});
  }
  return columns;
}

// The texts of one drive's shown columns, in the order of ShownColumns.
CLunexStringList ShownValues(const CDrive& drive, const CLunexStringList& headers, bool withoutUtilization) {
  CLunexStringList values;
  if (!withoutUtilization) {
    // The simulated drive is the requirement itself; it has no utilisation.
    values.Add(drive.IsSimulated() ? CLunexString("-")
                                   : FormatFixedNumber(drive.GetContinuousUtilization(), 2));
    values.Add(drive.IsSimulated() ? CLunexString("-") : FormatFixedNumber(drive.GetMaximumUtilization(), 2));
  }
  for (const CLunexString& name : headers) {
    if (name == kRowNumberColumn) continue;
    if (name == kCoolingColumn) {
      values.Add(CLunexString(std::to_string(drive.GetSettings().cooling)));
    } else if (name == kMotorColumn) {
      values.Add(drive.GetMotorOrUIMotor());
    } else {
      values.Add(drive.GetAttribute(name).ToString(-1));
    }
  }
  return values;
}

void SetTableText(const CLunexString& path, const CLunexString& text) {
  // The path was just cleared below a store node of the caller's; a failure means the caller's
  // path runs through a value, and the table is then not shown.
  (void)CQNSStore::SetString(path, text);
}

// What the cells of two rows of one library array tell about the drives they convert to.
enum class ECellsMatch { kEqual, kDifferent, kUnknown };

// The kind of value a cell converts to (see ACOMDataArray::FillRowFromSafeArray).
enum class ECellKind { kNone, kText, kNumber, kInteger };

ECellKind KindOfCell(const VARIANT* cell) {
  if (cell == nullptr) return ECellKind::kNone;
  switch (cell->vt) {
    case VT_BSTR:
      return ECellKind::kText;
    case VT_R8:
    case VT_R4:
      return ECellKind::kNumber;
    case VT_I4:
    case VT_I2:
      return ECellKind::kInteger;
    default:
      return ECellKind::kNone;
  }
}

double NumberOfCell(const VARIANT& cell) {
  return cell.vt == VT_R8 ? cell.dblVal : static_cast<double>(cell.fltVal);
}

int32_t IntegerOfCell(const VARIANT& cell) {
  return cell.vt == VT_I4 ? cell.lVal : static_cast<int32_t>(cell.iVal);
}

// A text without surrogate code units converts to UTF-8 one to one; one with them may not (a
// lone surrogate becomes a replacement character).
bool HasSurrogates(std::u16string_view text) {
  for (const char16_t unit : text) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return true;
  }
  return false;
}

// Two cells of the same column, as the drive values they convert to compare both ways. The
// inertia's text is made with a form of its own: its numbers are told equal only by equal bits.
ECellsMatch CompareCells(const VARIANT* mine, const VARIANT* theirs, bool inertia) {
  const ECellKind kind = KindOfCell(mine);
  const ECellKind theirKind = KindOfCell(theirs);
  if (kind == ECellKind::kNone || theirKind == ECellKind::kNone)
    return kind == theirKind ? ECellsMatch::kEqual : ECellsMatch::kDifferent;
  // A text against a number compares their texts.
  if (kind != theirKind) return ECellsMatch::kUnknown;
  switch (kind) {
    case ECellKind::kText: {
      const std::u16string_view myText = BstrView(mine->bstrVal);
      const std::u16string_view theirText = BstrView(theirs->bstrVal);
      if (myText == theirText) return ECellsMatch::kEqual;
      return HasSurrogates(myText) || HasSurrogates(theirText) ? ECellsMatch::kUnknown
                                                               : ECellsMatch::kDifferent;
    }
    case ECellKind::kNumber: {
      const double myNumber = NumberOfCell(*mine);
      const double theirNumber = NumberOfCell(*theirs);
      if (inertia) {
        return std::memcmp(&myNumber, &theirNumber, sizeof(double)) == 0 ? ECellsMatch::kEqual
                                                                         : ECellsMatch::kUnknown;
      }
      // Equal bits give equal texts.
      if (std::memcmp(&myNumber, &theirNumber, sizeof(double)) == 0) return ECellsMatch::kEqual;
      return CDrive::ListNumbersCompareEqual(myNumber, theirNumber) ? ECellsMatch::kEqual
                                                                    : ECellsMatch::kDifferent;
    }
    case ECellKind::kInteger:
      return IntegerOfCell(*mine) == IntegerOfCell(*theirs) ? ECellsMatch::kEqual : ECellsMatch::kDifferent;
    case ECellKind::kNone:
      break;
  }
  return ECellsMatch::kUnknown;
}

// The combination columns whose texts group the drives that may repeat each other.
constexpr const char* kCombinationColumns[] = {"Motor", "Regelgeraet", "Versorgung"};

}  // namespace

bool CDrives::FromSafeArray(SAFEARRAY* array, int32_t listType, bool append) {
  // Made again by the next conversion: the unit tables may change in between.
  struct CConversionScope {
    CDrives& drives;
    explicit CConversionScope(CDrives& owner) : drives(owner) {
      drives.m_converting = true;
      drives.m_columnsMatchConversion = false;
    }
    ~CConversionScope() {
      drives.m_converting = false;
      drives.m_columnsMatchConversion = false;
      drives.m_convertedDCBusValues.reset();
    }
  } scope(*this);
  m_droppedRepeatedRows = false;
  m_answerRowCount = 0;
  m_answerRowsOfKept.clear();
  ForgetAnswerTable();
  const bool converted = ACOMDataArray::FromSafeArray(array, listType, append);
  return converted || !m_pending.empty();
}

CDrives::CDrives() = default;

CDrives::CDrives(const CDrives& other)
    : ACOMDataArray(other),
      m_columns(other.m_columns),
      m_dropRepeatedRows(other.m_dropRepeatedRows),
      m_droppedRepeatedRows(other.m_droppedRepeatedRows),
      m_answerRowCount(other.m_answerRowCount),
      m_answerRowsOfKept(other.m_answerRowsOfKept) {}

CDrives::~CDrives() = default;

void CDrives::ConvertRows(SAFEARRAY* array, const CLunexStringList& headers, int32_t listType,
                          int32_t lastRow, int32_t columnCount) {
  const int firstRow = GetRowCount();
  if (!m_dropRepeatedRows) return ACOMDataArray::ConvertRows(array, headers, listType, lastRow, columnCount);
  m_droppedRepeatedRows = true;
  // Headers that fill no row give no drive.
  if (headers.GetSize() == 0 || headers.GetSize() != columnCount) return;
  // The first row made sets the columns up for these headers; it is the first one filled.
  std::unique_ptr<CDrive> spare(static_cast<CDrive*>(CreateRow()));
  const auto makeDrive = [&]() {
    if (spare != nullptr) return std::move(spare);
    return std::unique_ptr<CDrive>(static_cast<CDrive*>(CreateRow()));
  };
  // The cells tell a repeat when every column has a slot of its own: each cell is then the one
  // value of its name.
  bool byCells = m_columns != nullptr && m_columns->GetSlotCount() == columnCount;
  for (int32_t column = 0; byCells && column < columnCount; ++column)
    byCells = m_columns->GetSlotOfHeader(column) >= 0;
  // Exact names, as the drive's look-up by name.
  const auto columnOf = [&headers](const char* name) {
    for (int column = 0; column < headers.GetSize(); ++column) {
      if (headers[column] == name) return column;
    }
    return -1;
  };
  int combinationColumns[3] = {-1, -1, -1};
  for (int i = 0; i < 3; ++i) combinationColumns[i] = columnOf(kCombinationColumns[i]);
  const int inertiaColumn = columnOf("J");

  // The rows kept, each with its drive once it was needed.
  struct CKeptRow {
    CResultRow cells;
    int32_t row;
    std::unique_ptr<CDrive> drive;
  };
  std::vector<CKeptRow> kept;
  const auto filledDrive = [&](int32_t row) {
    std::unique_ptr<CDrive> drive = makeDrive();
    // The headers fill every row (checked above).
    (void)FillRowFromSafeArray(headers, *drive, array, listType, row, columnCount);
    return drive;
  };
  const CResultRows rows(array, lastRow, columnCount);
  // When every row's combination cells are texts without surrogates, their UTF-16 code units
  // group the rows as their UTF-8 texts would (the conversion is one to one on them), without
  // converting them.
  bool unitsKey = byCells;
  for (int i = 0; i < 3 && unitsKey; ++i) unitsKey = combinationColumns[i] >= 0;
  for (int32_t rowIndex = 1; rowIndex <= lastRow && unitsKey; ++rowIndex) {
    const CResultRow cells = rows.Row(rowIndex);
    for (int i = 0; i < 3 && unitsKey; ++i) {
      const VARIANT* cell = cells.Element(combinationColumns[i]);
      unitsKey = cell != nullptr && cell->vt == VT_BSTR && !HasSurrogates(BstrView(cell->bstrVal));
    }
  }
  std::unordered_map<std::string, std::vector<size_t>> byCombination;
  std::string combination;
  for (int32_t rowIndex = 1; rowIndex <= lastRow; ++rowIndex) {
    const CResultRow cells = rows.Row(rowIndex);
    std::unique_ptr<CDrive> drive;
    // The texts of GetMotor, GetRegulator and GetSupply, one per line: read from the cells when
    // they are texts, else from the converted drive.
    combination.clear();
    if (unitsKey) {
      for (int i = 0; i < 3; ++i) {
        if (i > 0) combination.append("\n", 2);
        const std::u16string_view text = BstrView(cells.Element(combinationColumns[i])->bstrVal);
        combination.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
      }
    }
    bool keyFromCells = byCells && !unitsKey;
    for (int i = 0; i < 3 && keyFromCells; ++i) {
      const VARIANT* cell = combinationColumns[i] >= 0 ? cells.Element(combinationColumns[i]) : nullptr;
      if (cell == nullptr || cell->vt != VT_BSTR) {
        keyFromCells = false;
        break;
      }
      if (i > 0) combination += '\n';
      combination += BstrToUtf8(cell->bstrVal);
    }
    if (!unitsKey && !keyFromCells) {
      drive = filledDrive(rowIndex);
      combination.clear();
      for (int i = 0; i < 3; ++i) {
        if (i > 0) combination += '\n';
        drive->AppendAttributeText(kCombinationColumns[i], combination);
      }
    }
    std::vector<size_t>& earlier = byCombination[combination];
    bool repeated = false;
    for (const size_t index : earlier) {
      CKeptRow& other = kept[index];
      ECellsMatch match = ECellsMatch::kUnknown;
      if (byCells) {
        match = ECellsMatch::kEqual;
        for (int32_t column = 0; column < columnCount && match != ECellsMatch::kDifferent; ++column) {
          const ECellsMatch cell =
              CompareCells(cells.Element(column), other.cells.Element(column), column == inertiaColumn);
          if (cell != ECellsMatch::kEqual) match = cell;
        }
      }
      if (match == ECellsMatch::kUnknown) {
        if (drive == nullptr) drive = filledDrive(rowIndex);
        if (other.drive == nullptr) other.drive = filledDrive(other.row);
        match = drive->IsEqualBothWays(other.drive.get()) ? ECellsMatch::kEqual : ECellsMatch::kDifferent;
      }
      if (match == ECellsMatch::kEqual) {
        repeated = true;
        break;
      }
    }
    const int answerRow = firstRow + m_answerRowCount;
    ++m_answerRowCount;
    if (repeated) continue;
    earlier.push_back(kept.size());
    kept.push_back(CKeptRow{cells, rowIndex, std::move(drive)});
    m_answerRowsOfKept.push_back(answerRow);
  }
  if (m_tableStays) {
    // Converted when asked for: most kept drives of a search are never tested.
    m_table = array;
    m_tableListType = listType;
    m_tableColumnCount = columnCount;
    m_tableColumns = m_columns;
    m_tableDCBusValues = m_convertedDCBusValues;
    if (m_tableDCBusValues == nullptr) m_tableDCBusValues = std::make_shared<const CDCBusValues>();
    m_pending.reserve(kept.size());
    for (CKeptRow& row : kept) m_pending.push_back(CPendingDrive{row.row, std::move(row.drive)});
    return;
  }
  for (CKeptRow& row : kept) {
    if (row.drive == nullptr) row.drive = filledDrive(row.row);
    AppendRow(row.drive.release());
  }
}

int CDrives::GetKeptDriveCount() const {
  return GetRowCount() + static_cast<int>(m_pending.size() - m_nextPending);
}

CDrive* CDrives::GetKeptDrive(int index) {
  while (index >= GetRowCount() && m_nextPending < m_pending.size()) {
    CPendingDrive& pending = m_pending[m_nextPending++];
    if (pending.drive == nullptr) {
      pending.drive = std::make_unique<CDrive>(m_tableColumns, m_tableDCBusValues);
      // The headers filled every row of the conversion.
      (void)FillRowFromSafeArray(Headers(), *pending.drive, m_table, m_tableListType, pending.row,
                                 m_tableColumnCount);
    }
    AppendRow(pending.drive.release());
  }
  return GetDrive(index);
}

void CDrives::ForgetAnswerTable() {
  m_pending.clear();
  m_nextPending = 0;
  m_table = nullptr;
  m_tableColumns.reset();
  m_tableDCBusValues.reset();
}

ACOMData* CDrives::CreateRow() {
  if (Headers().GetSize() == 0) return new CDrive();
  // A conversion reads its headers before its first row and keeps them to its last: the columns
  // are compared with them once, at its first row.
  if (!m_columnsMatchConversion) {
    if (m_columns == nullptr || !m_columns->IsMadeFrom(Headers()))
      m_columns = std::make_shared<CDriveColumns>(Headers());
    m_columnsMatchConversion = m_converting;
  }
  if (!m_converting) return new CDrive(m_columns, nullptr);
  if (m_convertedDCBusValues == nullptr) m_convertedDCBusValues = std::make_shared<const CDCBusValues>();
  return new CDrive(m_columns, m_convertedDCBusValues);
}

void CDrives::Append(CDrive* drive) { AppendRow(drive); }

void CDrives::InsertFront(CDrive* drive) { InsertRowAtFront(drive); }

bool CDrives::TruncateTo(int count) {
  if (count < 0 || count > GetRowCount()) return false;
  EraseRowsFrom(count);
  return true;
}

CDrive* CDrives::GetDrive(int index) const { return dynamic_cast<CDrive*>(GetRow(index)); }

bool CDrives::Save(const CLunexString& path) const {
  SaveToStore(path, kDriveListKeys, &SaveDriveRow);
  return true;
}

bool CDrives::Load(const CLunexString& path) { return LoadFromStore(path, kDriveListKeys, &LoadDriveRow); }

void CDrives::WriteTable(const CLunexString& path, bool withoutUtilization) const {
  // Checked to exist just before; removal of an existing node succeeds.
  if (CQNSStore::Exists(path)) (void)CQNSStore::Remove(path);
  if (GetRowCount() == 0 || Headers().GetSize() == 0) return;
  const std::vector<CShownColumn> columns = ShownColumns(Headers(), withoutUtilization);
  for (size_t n = 0; n < columns.size(); ++n) {
    const CLunexString header = JoinStoreKey(path, MakeIndexedKey("HEADER", static_cast<int>(n)));
    SetTableText(JoinStoreKey(header, "TITLE"), columns[n].title);
    SetTableText(JoinStoreKey(header, "TOOLTIP"), columns[n].tooltip);
  }
  int driveIndex = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    const CDrive* drive = GetDrive(i);
    if (drive == nullptr) continue;
    const CLunexString row = JoinStoreKey(path, MakeIndexedKey("DRIVES", driveIndex));
    SetTableText(JoinStoreKey(row, "userdata"), "");
    SetTableText(JoinStoreKey(row, "style"), drive->IsValid() ? "" : "DriveInvalid");
    const CLunexStringList values = ShownValues(*drive, Headers(), withoutUtilization);
    for (int k = 0; k < values.GetSize(); ++k)
      SetTableText(JoinStoreKey(row, MakeIndexedKey("ATTRIBUTE", k)), values[k]);
    ++driveIndex;
  }
}

void CDrives::WriteHeaders(const CLunexStringList& headers, CLunexStringList& titles,
                           bool withoutUtilization) const {
  if (headers.GetSize() == 0) return;
  for (const CShownColumn& column : ShownColumns(headers, withoutUtilization)) titles.Add(column.title);
}

void CDrives::WriteRows(std::vector<CLunexStringList>& rows, bool withoutUtilization) const {
  for (int i = 0; i < GetRowCount(); ++i) {
    if (const CDrive* drive = GetDrive(i)) rows.push_back(ShownValues(*drive, Headers(), withoutUtilization));
  }
}
