// CAMTableData.cpp - the CAM table's store form, the choice of its file and its import.
#include "motion/cam/CAMTableData.h"

#include <algorithm>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/cam/CCAMBuilderXMLParser.h"
#include "platform/files/FileSystem.h"

namespace {

// The store form's version; only it carries the start speed.
constexpr const char* kCamStoreVersion = "XML V1.1";
// The file dialog's flags: file and path must exist, no read-only box, overwrite prompt.
constexpr unsigned kCamFileDialogFlags = 0x1806;

double CamStoredDouble(const CLunexString& key) {
  double value = 0;
  return CQNSStore::GetDouble(key, value) ? value : 0;
}

// Whether a part of the name between separators is "..".
bool CamFileNameClimbs(const CLunexString& fileName) {
  const std::string path = ToSystemPath(fileName);
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

bool IsReadableCamFile(const CLunexString& fileName) {
  if (CamFileNameClimbs(fileName)) return false;
  CPathStatus status;
  return StatPath(fileName, status) && (status.mode & kPathModeRegular) != 0 &&
         (status.mode & kPathModeReadable) != 0;
}

bool IsCamListIndex(const CLunexString& index) {
  return !index.IsEmpty() &&
         std::all_of(index.begin(), index.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

void CAMTableData::Clear() { *this = CAMTableData(); }

bool CAMTableData::SaveToStore(const CLunexString& storePath) const {
  const CLunexString base = storePath + ".";
  bool written = CQNSStore::SetString(base + "VERSION", kCamStoreVersion);
  written = CQNSStore::SetDouble(base + "CUTTING_ANGLE", cuttingAngle) && written;
  written = CQNSStore::SetDouble(base + "ROLLER_DIAMETER", rollerDiameter) && written;
  written = CQNSStore::SetDouble(base + "FORMAT_LENGTH", formatLength) && written;
  written = CQNSStore::SetDouble(base + "START_SPEED", startSpeed) && written;
  written = CQNSStore::SetString(base + "HAS_START_SPEED", hasStartSpeed ? "true" : "false") && written;
  written = CQNSStore::SetInt(base + "LINES_COUNT", static_cast<int>(slavePositions.size())) && written;
  for (size_t index = 0; index < slavePositions.size(); ++index) {
    const CLunexString key = MakeIndexedKey(base + "SLAVE_POSITION", static_cast<int>(index)) + ".VALUE";
    written = CQNSStore::SetDouble(key, slavePositions[index]) && written;
  }
  if (!written)
    QNLogTrace::GetInstance().GetStream() << "CAMTableData::SaveToStore(): not every value was stored\n";
  return !slavePositions.empty();
}

bool CAMTableData::LoadFromStore(const CLunexString& storePath) {
  const CLunexString base = storePath + ".";
  int count = 0;
  if (!CQNSStore::GetInt(base + "LINES_COUNT", count) || count < 0) count = 0;
  // A project file is outside input: its count must not decide how much is allocated.
  if (count > kMaxCAMTablePositions) {
    QNLogTrace::GetInstance().GetStream()
        << "CAMTableData::LoadFromStore(): " << count << " positions are more than a CAM table holds\n";
    return false;
  }
  Clear();
  const CLunexString version = GetStoreText(base + "VERSION");
  cuttingAngle = CamStoredDouble(base + "CUTTING_ANGLE");
  rollerDiameter = CamStoredDouble(base + "ROLLER_DIAMETER");
  formatLength = CamStoredDouble(base + "FORMAT_LENGTH");
  if (version == kCamStoreVersion) {
    startSpeed = CamStoredDouble(base + "START_SPEED");
    hasStartSpeed = GetStoreText(base + "HAS_START_SPEED") == "true";
  }
  // Tables stored before the XML import kept each position as the second column of a line.
  const bool xmlRows = version.Find("XML") >= 0;
  for (int index = 0; index < count; ++index) {
    const CLunexString row = xmlRows ? MakeIndexedKey(base + "SLAVE_POSITION", index) + ".VALUE"
                                     : MakeIndexedKey(base + "LINE", index) + ".SECOND";
    slavePositions.push_back(CamStoredDouble(row));
  }
  return !slavePositions.empty();
}

void ChooseCAMFile(CLunexString& fileName, const CLunexString& storeBasePath) {
  fileName.Empty();
  if (IsInternetServerInCDMode()) {
    // A cancelled dialog leaves the name empty, which the caller takes as no file.
    (void)ShowFileDialog(GetAppText("CAMBuilderFilterString"), fileName, true, ".xml", "",
                         GetAppText("IDC_OEFFNEN_BUTTON"), kCamFileDialogFlags);
    return;
  }
  const CLunexString index = GetStoreText(JoinStoreKey(storeBasePath, "PROJECT.SETTINGS.SEL_PROJEKT"));
  if (index.IsEmpty()) return;
  // The index arrives with a request; only a number may become part of the key.
  if (!IsCamListIndex(index)) {
    QNLogTrace::GetInstance().GetStream() << "ChooseCAMFile(): the selected project index is not a number\n";
    return;
  }
  fileName =
      GetStoreText(JoinStoreKey(storeBasePath, MakeIndexedKey("TEMP.PROJEKTLISTE", index) + ".DATEINAME"));
}

bool LoadCAMFile(const CLunexString& fileName, CAMTableData& table, CLunexString& errorText,
                 double expectedRollerDiameter, double expectedCuttingAngle) {
  if (fileName.IsEmpty()) return false;
  if (!IsReadableCamFile(fileName)) {
    QNLogTrace::GetInstance().GetStream()
        << "LoadCAMFile(): no readable CAM file of that name (a \"..\" part "
           "is refused)\n";
    errorText = GetAppText("ERROR_CAM_FILE_NOT_EXISTS");
    return false;
  }
  errorText.Empty();
  CCAMBuilderXMLParser parser;
  const bool parsed = parser.Parse(fileName);
  if (!parsed || !parser.IsComplete()) errorText = GetAppText("ERROR_CAM_BAD_FORMAT");

  table = parser.GetResults();
  // The tools write the last position as 0 where they mean the end of the cycle.
  if (!table.slavePositions.empty() && table.slavePositions.back() <= 0) table.slavePositions.back() = 100;

  const int count = static_cast<int>(table.slavePositions.size());
  const auto fail = [&errorText](const char* key) {
    if (errorText.IsEmpty()) errorText = GetAppText(key);
  };
  if (count < kCAMTableLines) fail("ERROR_CAM_NOT_ENOUGH_LINES");
  if (count > kCAMTableLines) fail("ERROR_CAM_TOO_MANY_LINES");
  if (expectedRollerDiameter > 0 &&
      CompareWithTolerance(4, expectedRollerDiameter, table.rollerDiameter) != 0) {
    fail("ERROR_CAM_ROLLER_DIAMETER");
  } else if (expectedCuttingAngle > 0 &&
             CompareWithTolerance(4, expectedCuttingAngle, table.cuttingAngle) != 0) {
    fail("ERROR_CAM_CUTTING_ANGLE");
  }
  return errorText.IsEmpty();
}

bool ImportCAMTable(CAMTableData& table, CLunexString& errorText, const CLunexString& storeBasePath,
                    double expectedRollerDiameter, double expectedCuttingAngle) {
  CLunexString fileName;
  ChooseCAMFile(fileName, storeBasePath);
  return LoadCAMFile(fileName, table, errorText, expectedRollerDiameter, expectedCuttingAngle);
}

bool ImportCAMTableUnchecked(CAMTableData& table, CLunexString& errorText,
                             const CLunexString& storeBasePath) {
  return ImportCAMTable(table, errorText, storeBasePath, -1, -1);
}
