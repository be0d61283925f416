// CUnitServer.cpp - unit rows read once from QNTR_DIMENSIONS, conversions through the reference unit.
#include "catalogue/units/CUnitServer.h"

#include "catalogue/units/CUnitInProfile.h"
#include "catalogue/units/internal/UnitQuery.h"
#include "foundation/data/CTextDB.h"
#include "foundation/data/CTextTable.h"

namespace {

// Serves two separate stores. Conversions and dimension lookups use database rows that FindUnitRow
// fetches one unit at a time and keeps, while standard-unit questions use a list that
// LoadUnitTable fills from a text database. ToBase, FromBase and Convert pass this object to the
// shared conversion functions as their factor source; these call back through FindUnitFactors and
// so reach the row cache. The base-unit map is a by-product of the row reads. LoadUnitTable has to
// run before GetStandardUnitRow or GetUnitIdentAt can find anything, and it empties the caches as
// well.
constexpr const char* kUnitTextTableName = "UNITSINPROFILE";

CLunexString UnitServerRowQuery(const CLunexString& unit) {
  return "SELECT QNCR_ID, QNCR_UNITID, QNCR_US, QNCR_SI, QNCR_BASE, QNCR_CONVERTFACTOR, QNCR_CONVERTCONSTANT "
         "FROM QNTR_DIMENSIONS WHERE QNCR_UNITID = " +
         UnitQueryLiteral(unit);
}

bool UnitServerIsDefaultIn(const CUnitInProfile& row, const CLunexString& unitSystem) {
  if (unitSystem == "US") return row.IsDefaultUS();
  if (unitSystem == "SI") return row.IsDefaultSI();
  return false;
}

}  // namespace

CQNSUnitServer& CQNSUnitServer::Instance() {
  static CQNSUnitServer server;
  return server;
}

CQNSUnitServer::CQNSUnitServer() = default;

CQNSUnitServer::~CQNSUnitServer() = default;

double CQNSUnitServer::ToBase(double x, const CLunexString& unit) { return UnitValueToBase(*this, x, unit); }

double CQNSUnitServer::FromBase(double x, const CLunexString& unit) {
  return UnitValueFromBase(*this, x, unit);
}

double CQNSUnitServer::Convert(double x, const CLunexString& fromUnit, const CLunexString& toUnit) {
  return ConvertUnitValue(*this, x, fromUnit, toUnit);
}

bool CQNSUnitServer::FindUnitFactors(const CLunexString& unit, double& factor, double& constant) {
  return GetConversion(unit, factor, constant);
}

CUnitInProfile* CQNSUnitServer::FindUnitRow(const CLunexString& unit) {
  auto cached = m_unitCache.find(unit);
  if (cached != m_unitCache.end()) return cached->second.get();

  CDBRecSet handle;
  // Leaving before the emplace keeps a failed query out of the cache; a null stored here would
  // make the unit count as unknown until Reset.
  if (!UnitQuerySelect(UnitServerRowQuery(unit), handle)) return nullptr;
  // Stays null when the query ran without a hit, and that null is cached as the mark of an unknown
  // unit. Of several rows for one unit, the first returned is used.
  std::unique_ptr<CUnitInProfile> row;
  if (!handle.IsEof()) {
    row = std::make_unique<CUnitInProfile>();
    row->ReadDimensionRow(handle);
    if (row->IsBase()) m_dimensionBaseCache[row->GetGroup()] = row->GetUnit();
  }
  // Taken before the move, which leaves row null; the object itself stays where it is on the heap,
  // so the pointer remains good.
  CUnitInProfile* found = row.get();
  m_unitCache.emplace(unit, std::move(row));
  return found;
}

bool CQNSUnitServer::GetConversion(const CLunexString& unit, double& factor, double& constant) {
  const CUnitInProfile* row = FindUnitRow(unit);
  if (row == nullptr) return false;
  factor = row->GetFactor();
  constant = row->GetConstant();
  return true;
}

bool CQNSUnitServer::GetDimensionOfUnit(const CLunexString& unit, CLunexString& dimension) {
  const CUnitInProfile* row = FindUnitRow(unit);
  if (row == nullptr) return false;
  dimension = row->GetGroup();
  return true;
}

std::optional<CLunexString> CQNSUnitServer::GetCachedBaseUnitOfDimension(
    const CLunexString& dimension) const {
  auto found = m_dimensionBaseCache.find(dimension);
  if (found == m_dimensionBaseCache.end()) return std::nullopt;
  return found->second;
}

bool CQNSUnitServer::LoadUnitTable(const CTextDB& database) {
  Reset();
  CTextTable table;
  if (!table.OpenTable(database, kUnitTextTableName)) return true;
  for (table.MoveFirst(); !table.IsEof(); table.Next()) {
    auto row = std::make_unique<CUnitInProfile>();
    row->ReadTextRow(table);
    // The size before the push is the position the row is about to get, so the first row gets 0.
    // GetUnitIdentAt relies on this match.
    row->SetRowIndex(static_cast<int>(m_textTableUnits.size()));
    m_textTableUnits.push_back(std::move(row));
  }
  return true;
}

int CQNSUnitServer::GetStandardUnitRow(const CLunexString& profile, const CLunexString& unitSystem) const {
  int firstOfProfile = -1;
  for (const auto& row : m_textTableUnits) {
    if (row->GetGroup() != profile) continue;
    // A default ends the search at once, even after another row was noted: with the profile at
    // rows 4 and 5 and row 5 the US default, "US" gives 5, and an unknown system gives 4.
    if (UnitServerIsDefaultIn(*row, unitSystem)) return row->GetRowIndex();
    if (firstOfProfile < 0) firstOfProfile = row->GetRowIndex();
  }
  return firstOfProfile;
}

bool CQNSUnitServer::GetUnitIdentAt(int rowIndex, CLunexString& unit) const {
  if (rowIndex < 0 || rowIndex >= static_cast<int>(m_textTableUnits.size())) {
    unit.Empty();
    return false;
  }
  unit = m_textTableUnits[static_cast<size_t>(rowIndex)]->GetUnit();
  return true;
}

void CQNSUnitServer::Reset() {
  m_textTableUnits.clear();
  m_unitCache.clear();
  m_dimensionBaseCache.clear();
}
