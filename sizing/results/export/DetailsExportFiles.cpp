// DetailsExportFiles.cpp - the characteristic-line CSV and the exports' default names.
#include "results/export/DetailsExportFiles.h"

#include "foundation/log/QNLogTrace.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "selection-client/data/CDrive.h"

namespace {

// The ranges are spelled out so that the answer does not depend on the locale; a byte outside
// ASCII matches none of them.
bool IsExportNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

}  // namespace

bool WriteCharacteristicLinesCsv(const CCharacteristicCurveTable& table, const std::string& fileName) {
  // The table's own export writes exactly this format, through the read-back check.
  if (table.ExportCsv(fileName)) return true;
  QNLogTrace::GetInstance().Printf("WriteCharacteristicLinesCsv: %s not written\n", fileName.c_str());
  return false;
}

CLunexString MakeDetailsExportName(const CDrive* drive, EDetailsExportFile file, const std::tm& localTime) {
  CLunexString name;
  // The null test must come before IsSimulated(); for the CSV the drive's simulated state is not
  // asked at all.
  if (drive != nullptr && (file == EDetailsExportFile::Csv || !drive->IsSimulated()))
    name = drive->GetMotorOrUIMotor() + drive->GetRegulator();
  char stamp[64];
  // strftime returns 0 when the buffer is too small, and append then adds nothing; a four-digit
  // year needs 13 characters.
  const size_t length = std::strftime(stamp, sizeof(stamp), "%Y%m%d_%H%M", &localTime);
  name.append(stamp, length);
  // The whole name is filtered before the extension is added: codes "A/B" and "C 1" become
  // "A_BC_1", directly followed by the stamp.
  for (char& c : name) {
    if (!IsExportNameCharacter(c)) c = '_';
  }
  name += file == EDetailsExportFile::Csv ? ".csv" : ".xls";
  return name;
}

CLunexString MakeDetailsExportName(const CDrive* drive, EDetailsExportFile file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed conversion may leave the fields undefined, so they are zeroed again before
  // formatting.
  if (localtime_r(&now, &local) == nullptr) local = std::tm{};
  return MakeDetailsExportName(drive, file, local);
}
