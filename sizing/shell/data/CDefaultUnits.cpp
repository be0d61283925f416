// CDefaultUnits.cpp - the current, metric and British units of every dimension.
#include "shell/data/CDefaultUnits.h"

#include <memory>

#include "foundation/files/CIniFile.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "shell/data/AOstryHaldorUnitDataServer.h"
#include "shell/internal/IniFileExists.h"

namespace {

// Keeps three maps from dimension to unit, fills them from the database or an INI section, and
// answers lookups with the base unit where a map has no entry. Every load and SetUnit clear
// m_loaded first, so NoteLoadedFrom has to be called after the load it describes, not before it.
// IsLoadedFrom then compares the file's version or its bytes, depending on whether that version
// had settled.
constexpr const char* kDefaultUnitsSection = "Default Units";

}  // namespace

bool CDefaultUnits::LoadFromDatabase(UnitMap& map, bool baseFlag, bool metricFlag) {
  CTextPairList units;
  if (m_units.ReadUnitTable(units, baseFlag, metricFlag)) {
    // The map is cleared only once rows have arrived. After a failed query the result therefore
    // speaks of the old entries: LoadBaseUnits still returns true when m_current was filled
    // before.
    map.clear();
    for (const CTextPair& unit : units) map[unit.first] = unit.second;
  }
  return !map.empty();
}

bool CDefaultUnits::Reload() {
  m_loaded = false;
  m_current.clear();
  m_metric.clear();
  m_british.clear();
  // Without rows the map stays empty; the answer below is about the British map.
  (void)LoadFromDatabase(m_metric, false, true);
  return LoadFromDatabase(m_british, false, false);
}

bool CDefaultUnits::LoadBaseUnits() {
  m_loaded = false;
  return LoadFromDatabase(m_current, true, false);
}

bool CDefaultUnits::LoadFromIni(const CLunexString& filePath) {
  // Cleared before the file is looked for, so even an attempt on a missing file ends an earlier
  // noted load.
  m_loaded = false;
  if (!IniFileExists(filePath)) return false;
  // The units come from one version of the file, asked for once.
  const CIniFile::CReadBatch batch;
  CIniFile ini(filePath, kDefaultUnitsSection);
  CLunexStringList keys;
  if (ini.GetKeys(keys) > 0) {
    // The old choice goes before the keys are checked, so a section that names only unknown
    // dimensions ends with an empty map and false.
    m_current.clear();
    for (int i = 0; i < keys.GetSize(); ++i) {
      const CLunexString& dimension = keys[i];
      if (!m_units.DimensionExists(dimension)) continue;
      const CLunexString unit = ini.GetString(dimension, "");
      m_current[dimension] = m_units.UnitExists(unit) ? unit : m_units.GetBaseUnit(dimension);
    }
  }
  return !m_current.empty();
}

bool CDefaultUnits::SaveToIni(const CLunexString& filePath) {
  CIniFile ini(filePath, "SYSTEM");
  ini.SetSection(kDefaultUnitsSection);
  // A unit that is not written fails the save; the others are still written.
  bool allWritten = true;
  // The write stands left of &&, so it runs even after an earlier failure. With the operands
  // swapped, the first failure would stop all later writes.
  for (const auto& [dimension, unit] : m_current) allWritten = ini.WriteString(dimension, unit) && allWritten;
  if (!allWritten)
    QNLogTrace::GetInstance().GetStream() << "CDefaultUnits::SaveToIni(): cannot write " << filePath << "\n";
  return allWritten;
}

CLunexString CDefaultUnits::GetUnit(const CLunexString& dimension) {
  if (dimension.IsEmpty()) return {};
  const auto found = m_current.find(dimension);
  return found != m_current.end() ? found->second : m_units.GetBaseUnit(dimension);
}

CLunexString CDefaultUnits::GetSystemUnit(bool metric, const CLunexString& dimension) {
  if (dimension.IsEmpty()) return {};
  const UnitMap& map = metric ? m_metric : m_british;
  const auto found = map.find(dimension);
  // An entry with an empty unit counts as missing here, whereas GetUnit returns an empty entry of
  // m_current as it is.
  if (found != map.end() && !found->second.IsEmpty()) return found->second;
  return m_units.GetBaseUnit(dimension);
}

void CDefaultUnits::NoteLoadedFrom(const CLunexString& filePath, bool versionKnown,
                                   const CFileVersion& version, int64_t seenAtNanoseconds,
                                   const std::string* text) {
  m_settled = versionKnown && IsFileVersionSettled(version, seenAtNanoseconds);
  // With an unsettled version and no text there is nothing to compare later, so the load counts as
  // not noted and IsLoadedFrom answers false.
  m_loaded = m_settled || text != nullptr;
  m_loadedFrom = filePath;
  m_loadedVersion = version;
  m_loadedText = !m_settled && text != nullptr ? *text : std::string();
}

bool CDefaultUnits::ReadFileBytes(const CLunexString& filePath, std::string& bytes) {
  bytes.clear();
  size_t length = 0;
  std::unique_ptr<char[]> content;
  if (!ReadWholeFile(length, content, filePath)) return false;
  if (length > 0) bytes.assign(content.get(), length);
  return true;
}

bool CDefaultUnits::IsLoadedFrom(const CLunexString& filePath) {
  if (!m_loaded || filePath != m_loadedFrom) return false;
  CFileVersion current;
  if (m_settled) return GetFileVersion(filePath, current) && current == m_loadedVersion;
  // The clock is read before the version and the bytes, so the time spent reading cannot make a
  // fresh version look settled.
  const int64_t seenAt = GetWallClockNanoseconds();
  if (!GetFileVersion(filePath, current)) return false;
  std::string bytes;
  if (!ReadFileBytes(filePath, bytes) || bytes != m_loadedText) return false;
  // The bytes read after a version that had settled are that version's from now on.
  if (IsFileVersionSettled(current, seenAt)) {
    // Later calls take the short branch above and compare versions without reading the file.
    m_settled = true;
    m_loadedVersion = current;
    m_loadedText.clear();
  }
  return true;
}

void CDefaultUnits::SetUnit(const CLunexString& dimension, const CLunexString& unit) {
  m_loaded = false;
  const auto found = m_current.find(dimension);
  if (found != m_current.end()) {
    // A dimension already in the map is not looked up again; only its new unit has to exist.
    if (m_units.UnitExists(unit)) found->second = unit;
  } else if (m_units.UnitExists(unit) && m_units.DimensionExists(dimension)) {
    m_current[dimension] = unit;
  }
}
