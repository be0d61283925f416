// CUnitProfileServer.cpp - unit profiles read once from QNTR_UNITPROFILES, their units and texts.
#include "catalogue/units/CUnitProfileServer.h"

#include "catalogue/format/CFormatServer.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNOperator.h"
#include "catalogue/units/CUnitInProfile.h"
#include "catalogue/units/CUnitServer.h"
#include "catalogue/units/internal/UnitQuery.h"
#include "foundation/text/CLunexStringList.h"

namespace {

// Keeps the cached profile built from a dimension apart from a profile with the dimension's own
// name: dimension "LENGTH" is cached as "LENGTH_DIM".
constexpr const char* kUnitProfileDimensionSuffix = "_DIM";

// QNCR_SORT fixes the member order that the cached list and both unit listings keep.
CLunexString UnitProfileRowsQuery(const CLunexString& profile) {
  return "SELECT QNCR_ID, QNCR_UNITID, QNCR_BASE, QNCR_DEF_US, QNCR_DEF_SI, QNCR_FORMAT, QNCR_SORT "
         "FROM QNTR_UNITPROFILES WHERE QNCR_ID = " +
         UnitQueryLiteral(profile) + " ORDER BY QNCR_SORT";
}

CLunexString UnitProfileDimensionRowsQuery(const CLunexString& dimension) {
  return "SELECT QNCR_ID, QNCR_UNITID, QNCR_US, QNCR_SI, QNCR_BASE FROM QNTR_DIMENSIONS WHERE QNCR_ID = " +
         UnitQueryLiteral(dimension);
}

// The profiles that list the unit, the longest first; of equal length the smallest identifier
// first, so the answer does not depend on the order the database happens to return.
CLunexString UnitProfileOfUnitQuery(const CLunexString& unit) {
  // The inner SELECT picks only identifiers, so COUNT(*) covers every row of each profile. If "A"
  // has 3 rows and "B" has 5, and both list the unit, "B" comes first.
  return "SELECT QNCR_ID, COUNT(*) AS UNIT_COUNT FROM QNTR_UNITPROFILES WHERE QNCR_ID IN "
         "(SELECT QNCR_ID FROM QNTR_UNITPROFILES WHERE QNCR_UNITID = " +
         UnitQueryLiteral(unit) + ") GROUP BY QNCR_ID ORDER BY UNIT_COUNT DESC, QNCR_ID";
}

// defaultColumn goes into the text as it is, so pass only a fixed column name. With several
// flagged rows the lowest QNCR_SORT comes first.
CLunexString UnitProfileDefaultQuery(const CLunexString& profile, const char* defaultColumn) {
  return CLunexString("SELECT QNCR_UNITID FROM QNTR_UNITPROFILES WHERE QNCR_ID = ") +
         UnitQueryLiteral(profile) + " AND " + defaultColumn + " = 1 ORDER BY QNCR_SORT";
}

// The unit of the first row the query finds; empty when it finds none.
CLunexString UnitProfileFirstUnit(const CLunexString& query) {
  CDBRecSet handle;
  // A query that fails and one without rows both give the empty text, so callers cannot tell them
  // apart.
  if (!UnitQuerySelect(query, handle) || handle.IsEof()) return CLunexString();
  return handle.GetString("QNCR_UNITID").Str();
}

}  // namespace

CQNSUnitProfileServer& CQNSUnitProfileServer::Instance() {
  static CQNSUnitProfileServer server;
  return server;
}

CQNSUnitProfileServer::CUnlistedUnitsScope::CUnlistedUnitsScope() { ++Instance().m_unlistedUnitsScopes; }

CQNSUnitProfileServer::CUnlistedUnitsScope::~CUnlistedUnitsScope() {
  CQNSUnitProfileServer& server = Instance();
  // Scopes may nest: an inner one ending leaves the remembered units to the outer one, and the
  // last one clears them.
  if (--server.m_unlistedUnitsScopes == 0) server.m_unlistedUnits.clear();
}

CQNSUnitProfileServer::CQNSUnitProfileServer() = default;

// Defined where CUnitInProfile2 is complete, since unique_ptr needs the full type to delete the
// members.
CQNSUnitProfileServer::~CQNSUnitProfileServer() = default;

// The profile only supplies the base unit, and looking that up may load the profile; the unit
// server does the arithmetic.
double CQNSUnitProfileServer::ToBase(double x, const CLunexString& profile, const CLunexString& unit) {
  return CQNSUnitServer::Instance().Convert(x, unit, GetBaseUnit(profile));
}

double CQNSUnitProfileServer::FromBase(double x, const CLunexString& profile, const CLunexString& unit) {
  return CQNSUnitServer::Instance().Convert(x, GetBaseUnit(profile), unit);
}

double CQNSUnitProfileServer::Convert(double x, const CLunexString& profile, const CLunexString& fromUnit,
                                      const CLunexString& toUnit) {
  // Equal units give x back unchanged, without rounding or a database read, even for an unknown
  // profile.
  if (fromUnit == toUnit) return x;
  return FromBase(ToBase(x, profile, fromUnit), profile, toUnit);
}

// An emptied list counts as not loaded, because ForgetProfile clears the members but keeps the map
// entry.
bool CQNSUnitProfileServer::IsLoaded(const CLunexString& profile) const {
  auto found = m_profiles.find(profile);
  return found != m_profiles.end() && !found->second.empty();
}

CQNSUnitProfileServer::CUnitList* CQNSUnitProfileServer::LoadedUnits(const CLunexString& profile) {
  if (!IsLoaded(profile) && !LoadProfile(profile)) return nullptr;
  // The entry exists here: a profile that is loaded, or was just loaded, has at least one member.
  return &m_profiles[profile];
}

// Destroys the members, so pointers from FindUnitInProfile for this profile end here. The base
// unit goes too, or GetBaseUnit would keep answering from the old rows.
void CQNSUnitProfileServer::ForgetProfile(const CLunexString& profile) {
  m_baseUnits.erase(profile);
  auto found = m_profiles.find(profile);
  if (found != m_profiles.end()) found->second.clear();
}

CLunexString CQNSUnitProfileServer::GetBaseUnit(const CLunexString& profile) {
  auto found = m_baseUnits.find(profile);
  if (found != m_baseUnits.end()) return found->second;
  // A loaded profile without a base unit is not read again: a reload would delete the members
  // that technical values may still point to, and find no base unit either.
  if (IsLoaded(profile) || !LoadProfile(profile)) return CLunexString();
  // Looked up again because a load can succeed without finding a base unit.
  found = m_baseUnits.find(profile);
  return found != m_baseUnits.end() ? found->second : CLunexString();
}

// The old state is dropped before the query runs, so a failed load leaves the profile unloaded
// rather than stale. No rows counts as failure.
bool CQNSUnitProfileServer::LoadProfile(const CLunexString& profile) {
  ForgetProfile(profile);
  // A reload may follow a change of the rows: which profile lists a unit is asked for again.
  m_profileOfUnit.clear();
  m_unlistedUnits.clear();
  CDBRecSet handle;
  if (!UnitQuerySelect(UnitProfileRowsQuery(profile), handle) || handle.IsEof()) return false;

  CUnitList& units = m_profiles[profile];
  units.reserve(static_cast<size_t>(handle.GetNumRecs()));
  bool hasBase = false;
  for (; !handle.IsEof(); handle.Next()) {
    auto unit = std::make_unique<CUnitInProfile2>();
    // Reading a row always succeeds: a missing column gives its empty value.
    (void)unit->ReadProfileRow(handle);
    if (unit->IsBase()) {
      // If several rows are marked as base, the last in sort order wins.
      m_baseUnits[profile] = unit->GetUnit();
      hasBase = true;
    }
    units.push_back(std::move(unit));
  }
  if (!hasBase) {
    // A profile named like a dimension borrows the base unit the dimension's rows gave.
    if (auto dimensionBase = CQNSUnitServer::Instance().GetCachedBaseUnitOfDimension(profile)) {
      // Only the base unit is borrowed; it is not added to the member list, so the profile may
      // convert through a unit it does not list.
      m_baseUnits[profile] = *dimensionBase;
    }
  }
  return true;
}

bool CQNSUnitProfileServer::LoadDimensionProfile(const CLunexString& profileName,
                                                 const CLunexString& dimension) {
  // Stored profile rows under this name take precedence over the dimension's. When there are none,
  // this call has also emptied the old list, so the rows below are not added twice.
  if (LoadProfile(profileName)) return true;
  CDBRecSet handle;
  if (!UnitQuerySelect(UnitProfileDimensionRowsQuery(dimension), handle) || handle.IsEof()) return false;

  CUnitList& units = m_profiles[profileName];
  units.reserve(static_cast<size_t>(handle.GetNumRecs()));
  for (; !handle.IsEof(); handle.Next()) {
    auto unit = std::make_unique<CUnitInProfile2>();
    // Reading a row always succeeds: a missing column gives its empty value.
    (void)unit->ReadDimensionAsProfileRow(handle);
    if (unit->IsBase()) m_baseUnits[profileName] = unit->GetUnit();
    units.push_back(std::move(unit));
  }
  return true;
}

CLunexString CQNSUnitProfileServer::GetDimensionProfile(const CLunexString& dimension) {
  const CLunexString profileName = dimension + kUnitProfileDimensionSuffix;
  // Once loaded, the name is answered from the cache; a dimension without rows is queried again on
  // each call.
  if (IsLoaded(profileName) || LoadDimensionProfile(profileName, dimension)) return profileName;
  return CLunexString();
}

// When the answer is false, profile keeps the caller's value.
bool CQNSUnitProfileServer::FindProfileOfUnit(const CLunexString& unit, CLunexString& profile) {
  if (auto known = m_profileOfUnit.find(unit); known != m_profileOfUnit.end()) {
    profile = known->second;
    return true;
  }
  // A remembered "not listed" counts only while a scope is open; otherwise the database is asked
  // again, so newly added rows are seen.
  if (m_unlistedUnitsScopes > 0 && m_unlistedUnits.count(unit) != 0) return false;
  CDBRecSet handle;
  if (!UnitQuerySelect(UnitProfileOfUnitQuery(unit), handle)) return false;
  if (handle.IsEof()) {
    // Only an answer of the database is kept: a query that could not run is tried again.
    if (m_unlistedUnitsScopes > 0) m_unlistedUnits.insert(unit);
    return false;
  }
  profile = handle.GetString("QNCR_ID").Str();
  m_profileOfUnit[unit] = profile;
  return true;
}

bool CQNSUnitProfileServer::GetUnitsOfProfile(const CLunexString& profile, CLunexStringList& units) {
  units.Clear();
  const CUnitList* members = LoadedUnits(profile);
  if (members == nullptr) return false;
  for (const auto& member : *members) units.Add(member->GetUnit());
  return true;
}

// Appends to text without clearing it. Units "mm" and "m" with separators '=' and ';' and no texts
// add "mm=mm;m=m".
bool CQNSUnitProfileServer::GetUnitsListText(CLunexString& text, const CLunexString& profile,
                                             IQNContext* context, char itemSeparator, char listSeparator,
                                             bool withTexts) {
  const CUnitList* members = LoadedUnits(profile);
  if (members == nullptr) return false;
  for (const auto& member : *members) {
    const CLunexString& unit = member->GetUnit();
    text += unit;
    text += itemSeparator;
    CLunexString unitText = unit;
    if (withTexts && m_unitTranslator != nullptr) {
      CVariant translated;
      // A failed translation leaves the unit's own name as its text.
      if (m_unitTranslator->Transform(CVariant(unit), translated, context, nullptr)) {
        unitText = translated.ToString(-1);
      }
    }
    text += unitText;
    text += listSeparator;
  }
  text.TrimRight(listSeparator);
  return true;
}

// May load the profile. The list keeps ownership, so the pointer lasts only until the profile is
// reloaded or Reset runs.
CUnitInProfile2* CQNSUnitProfileServer::FindUnitInProfile(const CLunexString& profile,
                                                          const CLunexString& unit) {
  CUnitList* members = LoadedUnits(profile);
  if (members == nullptr) return nullptr;
  for (const auto& member : *members) {
    if (member->GetUnit() == unit) return member.get();
  }
  return nullptr;
}

// Unlike FindUnitInProfile this never loads: a profile not yet read gives nullptr.
IFormat* CQNSUnitProfileServer::GetUnitFormat(const CLunexString& profile, const CLunexString& unit) {
  if (!IsLoaded(profile)) return nullptr;
  CFormatServer* formatServer = CQNAttributeServices::GetFormatServer();
  if (formatServer == nullptr) return nullptr;
  for (const auto& member : m_profiles.find(profile)->second) {
    if (member->GetUnit() == unit) return formatServer->Get(member->GetFormat());
  }
  return nullptr;
}

// Reads the table, not the cache, so units taken from dimension rows are not found. Any system
// other than "US" means SI, and "US" without a US default falls back to SI.
CLunexString CQNSUnitProfileServer::GetDefaultUnit(const CLunexString& profile,
                                                   const CLunexString& unitSystem) {
  if (unitSystem == "US") {
    CLunexString unit = UnitProfileFirstUnit(UnitProfileDefaultQuery(profile, "QNCR_DEF_US"));
    if (!unit.IsEmpty()) return unit;
  }
  return UnitProfileFirstUnit(UnitProfileDefaultQuery(profile, "QNCR_DEF_SI"));
}

CLunexString CQNSUnitProfileServer::TranslateUnit(const CLunexString& language, const CLunexString& unit) {
  CLunexString text = unit;
  // The cast gives null both for no translator and for an operator of another type; the unit then
  // stays as it is.
  if (auto* translator = dynamic_cast<COpTranslator*>(m_unitTranslator)) {
    // An untranslated unit keeps its own name.
    (void)translator->TranslateText(language, text, true);
  }
  return text;
}

// Never loads: nullptr means no entry, while an empty list can mean a forgotten profile.
const CQNSUnitProfileServer::CUnitList* CQNSUnitProfileServer::GetCachedUnits(
    const CLunexString& profile) const {
  auto found = m_profiles.find(profile);
  return found != m_profiles.end() ? &found->second : nullptr;
}

// Invalidates all member pointers handed out. The scope count stays, because open scopes still
// decrement it when they end. The translator is only let go, not deleted.
void CQNSUnitProfileServer::Reset() {
  m_profiles.clear();
  m_baseUnits.clear();
  m_profileOfUnit.clear();
  m_unlistedUnits.clear();
  m_unitTranslator = nullptr;
}
