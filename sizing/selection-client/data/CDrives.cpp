// CDrives.cpp - the result list of drives: store layout and the result table of the pages.
#include "selection-client/data/CDrives.h"

#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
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
  return ACOMDataArray::FromSafeArray(array, listType, append);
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
