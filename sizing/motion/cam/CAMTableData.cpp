// CAMTableData.cpp - the CAM table's store form, the choice of its file and its import.
#include "motion/cam/CAMTableData.h"

#include <algorithm>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/QNMemBuffer.h"
#include "foundation/text/StoreKeys.h"
#include "foundation/web/TextEncodings.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/MotionLimits.h"
#include "motion/cam/CCAMBuilderXMLParser.h"
#include "platform/files/CFileReplacement.h"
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

// The companions of a posted file's bytes, as the form reader names them.
constexpr const char* kUploadEncodingSuffix = "__encoding";
constexpr const char* kUploadFileNameSuffix = "__filename";

// A posted file's temporary copy leaves the registry and the disk; a deletion that fails stays on
// the registry's list, which tries again later and at the end.
void RemoveUploadedCAMFile(const CLunexString& path) {
  CTmpFiles* tmpFiles = GetApplicationTmpFiles();
  if (tmpFiles != nullptr && !tmpFiles->RemoveTempFile(path)) {
    QNLogTrace::GetInstance().GetStream()
        << "TakeCAMUpload(): the temporary CAM file " << path << " could not be removed yet\n";
  }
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

CLunexString MakeCAMUploadKey(const CLunexString& dialogVarsPath) {
  return JoinStoreKey(dialogVarsPath, "CAM_FILE");
}

void DiscardCAMUpload(const CLunexString& uploadKey) {
  for (const char* suffix : {"", kUploadEncodingSuffix, kUploadFileNameSuffix}) {
    const CLunexString key = uploadKey + suffix;
    // An existing node takes the empty text.
    if (CQNSStore::Exists(key)) (void)CQNSStore::SetString(key, "");
  }
}

ECAMUpload TakeCAMUpload(const CLunexString& uploadKey, CLunexString& fileName, CLunexString& errorText) {
  fileName.Empty();
  const CLunexString content = GetStoreText(uploadKey);
  const CLunexString encoding = GetStoreText(uploadKey + kUploadEncodingSuffix);
  const CLunexString chosenName = GetStoreText(uploadKey + kUploadFileNameSuffix);
  DiscardCAMUpload(uploadKey);
  // A file field left empty posts an empty part without a name.
  if (content.IsEmpty() && chosenName.IsEmpty()) return ECAMUpload::kNone;

  const auto refuse = [&errorText](const char* key, const char* reason) {
    QNLogTrace::GetInstance().GetStream()
        << "TakeCAMUpload(): the posted CAM file is not taken: " << reason << "\n";
    errorText = GetAppText(key);
    return ECAMUpload::kRefused;
  };
  std::string bytes;
  if (encoding == "base64") {
    // Base64 takes four characters for three bytes, and a line break every 1,024 characters;
    // a text this long cannot decode within the bound.
    if (content.size() > kMaxCAMFileBytes / 3 * 4 + kMaxCAMFileBytes / 768 + 64) {
      return refuse("ERROR_CAM_FILE_TOO_LARGE", "larger than the bound");
    }
    QNMemBuffer<char> decoded;
    if (!Base64Decode(content, decoded)) return refuse("ERROR_CAM_READ", "no memory to decode it");
    if (decoded.GetLength() > 0) bytes.assign(decoded.GetData(), decoded.GetLength());
  } else if (encoding.IsEmpty()) {
    bytes = content;
  } else {
    return refuse("ERROR_CAM_BAD_FORMAT", "an encoding the reader does not know");
  }
  if (bytes.size() > kMaxCAMFileBytes) return refuse("ERROR_CAM_FILE_TOO_LARGE", "larger than the bound");

  const CLunexString path = MakeTempFileName("xml");
  if (path.IsEmpty()) return refuse("ERROR_CAM_READ", "no temporary file name");
  const std::string systemPath = ToSystemPath(path);
  CFileReplaceFailure failure;
  // The name is new and unguessable; creating it exclusively still refuses anything laid there.
  if (!CreateNewFile(systemPath) || !ReplaceFileContents(systemPath, bytes, failure, 0600)) {
    RemoveUploadedCAMFile(path);
    return refuse("ERROR_CAM_READ", "the temporary file cannot be written");
  }
  fileName = path;
  return ECAMUpload::kWritten;
}

bool ImportCAMTable(CAMTableData& table, CLunexString& errorText, const CLunexString& storeBasePath,
                    double expectedRollerDiameter, double expectedCuttingAngle,
                    const CLunexString& uploadKey) {
  CLunexString fileName;
  const ECAMUpload upload = uploadKey.IsEmpty()
                                ? ECAMUpload::kNone
                                : TakeCAMUpload(JoinStoreKey(storeBasePath, uploadKey), fileName, errorText);
  if (upload == ECAMUpload::kRefused) return false;
  if (upload == ECAMUpload::kNone) {
    ChooseCAMFile(fileName, storeBasePath);
    return LoadCAMFile(fileName, table, errorText, expectedRollerDiameter, expectedCuttingAngle);
  }
  const bool loaded = LoadCAMFile(fileName, table, errorText, expectedRollerDiameter, expectedCuttingAngle);
  RemoveUploadedCAMFile(fileName);
  return loaded;
}

bool ImportCAMTableUnchecked(CAMTableData& table, CLunexString& errorText, const CLunexString& storeBasePath,
                             const CLunexString& uploadKey) {
  return ImportCAMTable(table, errorText, storeBasePath, -1, -1, uploadKey);
}
