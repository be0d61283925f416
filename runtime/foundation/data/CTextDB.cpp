// CTextDB.cpp - loading, storing and looking up the tables of a text database.
#include "foundation/data/CTextDB.h"

#include <utility>

#include "foundation/crypt/CCryptedFile.h"
#include "foundation/data/CTextTable.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// The smallest encoding of one table in the archive: its two-byte object tag.
constexpr size_t kTextDBMinimumTableBytes = 2;

const char* TextDBArchiveErrorText(EArchiveError error) {
  switch (error) {
    case EArchiveError::None:
      return "none";
    case EArchiveError::EndOfData:
      return "data ends early";
    case EArchiveError::BadClass:
      return "unknown class";
    case EArchiveError::BadSchema:
      return "wrong class schema";
    case EArchiveError::BadIndex:
      return "bad object tag";
    case EArchiveError::SharedObject:
      return "shared object";
    case EArchiveError::TooDeep:
      return "objects nested too deeply";
    case EArchiveError::Generic:
      return "bad content";
    case EArchiveError::WrongMode:
      return "wrong archive mode";
  }
  return "unknown";
}

}  // namespace

CTextDB::CTextDB() = default;

CTextDB::~CTextDB() = default;

// The map holds plain pointers into the tables, so the two are emptied together. The file name and
// the kept value stay as they were.
void CTextDB::Clear() {
  m_stringList.clear();
  m_tableMap.clear();
  m_tables.clear();
  m_isLoaded = false;
}

bool CTextDB::Load(const CLunexString& fileName) {
  m_fileName = fileName;
  Clear();
  CCryptedFile file(fileName);
  std::vector<uint8_t> archiveBytes;
  if (!file.IsOpen() || !file.ReadAll(archiveBytes)) return false;
  // Everything is read; closing a file opened for reading loses nothing.
  (void)file.Close();
  return LoadArchive(archiveBytes);
}

bool CTextDB::LoadFromMemory(const void* fileBytes, size_t length, const CLunexString& fileName) {
  m_fileName = fileName;
  Clear();
  std::vector<uint8_t> archiveBytes;
  if (!CCryptedFile::DecodeContainer(static_cast<const uint8_t*>(fileBytes), length, archiveBytes,
                                     fileName)) {
    return false;
  }
  return LoadArchive(archiveBytes);
}

// Serialize has no result of its own, so the archive's error state decides whether the load
// succeeded.
bool CTextDB::LoadArchive(const std::vector<uint8_t>& archiveBytes) {
  CArchive archive(archiveBytes.data(), archiveBytes.size());
  Serialize(archive);
  if (!archive.Failed()) return true;
  QNLogTrace::GetInstance().Printf("[CTextDB: archive error (%s): %s]\n",
                                   TextDBArchiveErrorText(archive.GetError()), m_fileName.c_str());
  return false;
}

bool CTextDB::Save(const CLunexString& fileName) {
  CArchive archive;
  Serialize(archive);
  const std::vector<uint8_t>& bytes = archive.GetStoredBytes();
  CCryptedFile file;
  if (!file.Open(fileName, CCryptedFile::kModeWrite)) return false;
  const bool written = file.Write(bytes.data(), bytes.size());
  // Close runs even after a failed write, and its own result counts too: the save succeeds only
  // when both did.
  const bool closed = file.Close();
  return written && closed;
}

// Both directions handle the fields in the same order, so a change to one needs the same change in
// the other. Loading clears first and fills the members only after the last table was read, so
// each early return leaves an empty database.
void CTextDB::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteInt32(kSchema);
    archive.WriteInt32(m_keptValue);
    archive.WriteStringArray(m_stringList);
    archive.WriteCount(static_cast<uint32_t>(m_tables.size()));
    for (const auto& table : m_tables) archive.WriteObject(table.get());
    return;
  }

  Clear();
  int32_t schema = 0;
  int32_t keptValue = 0;
  std::vector<CString> stringList;
  uint32_t tableCount = 0;
  if (!archive.ReadInt32(schema)) return;
  if (schema != kSchema) {
    QNLogTrace::GetInstance().Printf("[CTextDB: schema %d instead of %d: %s]\n", schema, kSchema,
                                     m_fileName.c_str());
    // Reading the number itself succeeded, so the error has to be set by hand; without it
    // LoadArchive would report a wrong schema as a successful load.
    archive.SetError(EArchiveError::Generic);
    return;
  }
  if (!archive.ReadInt32(keptValue) || !archive.ReadStringArray(stringList) ||
      !archive.ReadCount(tableCount, kTextDBMinimumTableBytes)) {
    return;
  }
  archive.AllowClass(CTextTable::kRuntimeClass);
  std::vector<std::unique_ptr<CTextTable>> tables;
  for (uint32_t i = 0; i < tableCount; ++i) {
    std::unique_ptr<CTextTable> table;
    if (!archive.ReadObjectAs(table)) return;
    // BuildTableMap calls GetName on each entry without a null check, so an empty one must not get
    // into the list.
    if (table == nullptr) {  // every entry of the list must be a table
      archive.SetError(EArchiveError::Generic);
      return;
    }
    tables.push_back(std::move(table));
  }
  m_keptValue = keptValue;
  m_stringList = std::move(stringList);
  m_tables = std::move(tables);
  m_isLoaded = true;
  BuildTableMap();
}

void CTextDB::BuildTableMap() {
  m_tableMap.clear();
  // Plain assignment lets the later of two equal names win: tables A, B, A give two map entries,
  // with A leading to the third table. The first stays reachable through GetTable(0).
  for (const auto& table : m_tables) m_tableMap[table->GetName().Str()] = table.get();
}

CTextTable* CTextDB::FindTable(const CString& name) const {
  auto found = m_tableMap.find(name.Str());
  return found != m_tableMap.end() ? found->second : nullptr;
}

CTextTable* CTextDB::GetTable(int index) const {
  return index >= 0 && index < GetTableCount() ? m_tables[static_cast<size_t>(index)].get() : nullptr;
}

// The table lives on the heap, so the returned pointer stays good while the list grows. An earlier
// table of the same name stays in the list and is saved too, but FindTable no longer reaches it.
CTextTable* CTextDB::AddTable(const CString& name, const CString& columnList,
                              const std::vector<CString>& lines) {
  auto table = std::make_unique<CTextTable>();
  table->AssignLoaded(name, columnList, lines);
  CTextTable* added = table.get();
  m_tables.push_back(std::move(table));
  m_tableMap[name.Str()] = added;
  return added;
}

CTextDBObj::CTextDBObj() : m_database(std::make_unique<CTextDB>()) {}

CTextDBObj::~CTextDBObj() = default;

bool CTextDBObj::OpenFile(const CLunexString& fileName) {
  // A failed load still leaves an empty database held, so IsOpen stays true.
  return m_database != nullptr && m_database->Load(fileName);
}

// Views opened on the tables point at rows that are deleted here, so they must not be used
// afterwards.
void CTextDBObj::Close() { m_database.reset(); }
