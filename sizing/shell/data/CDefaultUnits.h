// CDefaultUnits.h - per dimension, the unit in which the pages show and take values.
//
// Three maps from dimension id to unit id, ordered byte-wise by dimension id: the user's current
// choice, the metric defaults and the British defaults. A dimension the current map does not
// name shows its base unit. The maps are read and changed on the catalogue thread only.
#pragma once

#include <map>
#include <string>

#include "foundation/text/CLunexString.h"
#include "platform/files/FileSystem.h"

class AOstryHaldorUnitDataServer;

class CDefaultUnits {
public:
  // The unit data server answers every question about units; not owned, outlives this object.
  explicit CDefaultUnits(AOstryHaldorUnitDataServer& units) : m_units(units) {}

  // Empties all three maps and fills the metric and British ones from DEFAULT_UNITS; the
  // current map stays empty. Whether the British map is not empty.
  [[nodiscard]] bool Reload();
  // The current map from the base units, when the database gives any (else it is left as it
  // is). Whether the current map is not empty.
  [[nodiscard]] bool LoadBaseUnits();
  // The section "Default Units" of the file into the current map: a unit that does not exist is
  // replaced by its dimension's base unit, a dimension that does not exist is dropped; a section
  // without keys leaves the map as it is. False, nothing changed, for a missing file; otherwise
  // whether the current map is not empty.
  [[nodiscard]] bool LoadFromIni(const CLunexString& filePath);
  // The current map into the section "Default Units" (keys not in the map stay). False, logged,
  // when a unit was not written (the others are).
  [[nodiscard]] bool SaveToIni(const CLunexString& filePath);

  // The current map's unit of the dimension, else its base unit; "" for "" (no query).
  CLunexString GetUnit(const CLunexString& dimension);
  // The metric or British default of the dimension, else its base unit; "" for "".
  CLunexString GetSystemUnit(bool metric, const CLunexString& dimension);
  // Replaces the dimension's unit when the unit exists; enters a new dimension only when both
  // exist. Otherwise nothing changes.
  void SetUnit(const CLunexString& dimension, const CLunexString& unit);

  // A new session takes the units as the file says: loading them asks the database two questions
  // per unit, so a set-up skips the load while the maps are what the last one made of the file.
  // The version is the file's as it was before that load (FileVersionSeenAt); every change of the
  // maps but through that load (Reload, the loads, SetUnit) ends it. A file that had not settled
  // (the program wrote it just now) is told by its bytes instead: text is the file's whole content
  // as it was both before and after that load, or null when that is not known.
  void NoteLoadedFrom(const CLunexString& filePath, bool versionKnown, const CFileVersion& version,
                      int64_t seenAtNanoseconds, const std::string* text = nullptr);
  // Whether the maps still hold what the noted load made of the file: nothing changed them since,
  // and the file had settled when its version was noted and has that version still, or it holds
  // the bytes noted (once those have settled, the version seen then stands for them).
  bool IsLoadedFrom(const CLunexString& filePath);
  // The file's whole content; false (bytes emptied) when it cannot be read.
  [[nodiscard]] static bool ReadFileBytes(const CLunexString& filePath, std::string& bytes);

private:
  using UnitMap = std::map<CLunexString, CLunexString>;
  // The map from ReadUnitTable when it finds rows (later rows of a dimension win); else as it was.
  [[nodiscard]] bool LoadFromDatabase(UnitMap& map, bool baseFlag, bool metricFlag);

  AOstryHaldorUnitDataServer& m_units;
  bool m_loaded = false;   // the maps hold what the load from m_loadedFrom made
  bool m_settled = false;  // told by m_loadedVersion; else by m_loadedText
  CLunexString m_loadedFrom;
  CFileVersion m_loadedVersion;
  std::string m_loadedText;
  UnitMap m_current;
  UnitMap m_metric;
  UnitMap m_british;
};
