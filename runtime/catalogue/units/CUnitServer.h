// CUnitServer.h - the process's unit server: units of dimensions and conversions between them.
//
// Every conversion passes through the dimension's reference unit (factor 1, constant 0): a value
// x in unit u is (x + c_u) x f_u there, and a reference value r is r / f_u - c_u in u. A factor
// of 0 gives the largest double (1.7976931348623157e308) on the way back, never a division; a
// unit the catalogue table QNTR_DIMENSIONS does not hold converts by identity.
//
// Design notes:
// 1. Each unit's QNTR_DIMENSIONS row is read once, on first use, from the standard connection of
//    the application's database server, and kept until Reset or exit. A unit the table lacks is
//    remembered as unknown and not asked for again; a query that could not run at all (no
//    database server or connection, a failing statement) remembers nothing, so the unit is asked
//    for again once the catalogue is there.
// 2. The UNITSINPROFILE rows of the unit-table text database ("qnunits.dtx") are a second,
//    separate table, read by LoadUnitTable at start-up; the row index of each equals its
//    position.
// 3. The server owns every CUnitInProfile it holds; pointers it hands out stay valid until
//    LoadUnitTable or Reset. Identifiers enter queries only as quoted literals.
// 4. One instance per process (Instance), used from the catalogue thread only; no lock.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/units/UnitConversion.h"
#include "foundation/text/CLunexString.h"

class CTextDB;
class CUnitInProfile;

class CQNSUnitServer : private IUnitFactorSource {
public:
  // The process's unit server, empty until first used.
  static CQNSUnitServer& Instance();

  virtual ~CQNSUnitServer();
  CQNSUnitServer(const CQNSUnitServer&) = delete;
  CQNSUnitServer& operator=(const CQNSUnitServer&) = delete;

  // (x + constant) x factor of the unit; x unchanged for a unit QNTR_DIMENSIONS does not hold.
  virtual double ToBase(double x, const CLunexString& unit);
  // x / factor - constant; the largest double when the factor is 0; x unchanged for an unknown
  // unit.
  virtual double FromBase(double x, const CLunexString& unit);
  // x itself when the two unit texts are equal (no query), else FromBase(ToBase(x, from), to).
  virtual double Convert(double x, const CLunexString& fromUnit, const CLunexString& toUnit);

  // The unit's factor and constant from its cached row, read first when the unit was never asked
  // for. False for an unknown unit; factor and constant are then left as the caller set them.
  [[nodiscard]] bool GetConversion(const CLunexString& unit, double& factor, double& constant);
  // The dimension (QNCR_ID) of the unit's row, read and cached as GetConversion does; false for
  // an unknown unit, dimension unchanged.
  [[nodiscard]] bool GetDimensionOfUnit(const CLunexString& unit, CLunexString& dimension);
  // The base unit of the dimension as far as the cached rows tell it (the last cached row of the
  // dimension with its base flag set); none when no such row was read yet.
  std::optional<CLunexString> GetCachedBaseUnitOfDimension(const CLunexString& dimension) const;

  // Drops the text-table rows and both caches, then reads the UNITSINPROFILE table of the
  // database row by row. True (also when the database has no such table: nothing is then held).
  [[nodiscard]] bool LoadUnitTable(const CTextDB& database);
  // The row index of the first text-table unit of the profile that is the default in the unit
  // system ("US" or "SI"; any other text matches no default), else of the profile's first unit;
  // -1 when the text table does not hold the profile.
  int GetStandardUnitRow(const CLunexString& profile, const CLunexString& unitSystem) const;
  // The UNITIDENT of the text-table row; false and an empty text outside the table.
  [[nodiscard]] bool GetUnitIdentAt(int rowIndex, CLunexString& unit) const;
  // The text-table rows in file order.
  const std::vector<std::unique_ptr<CUnitInProfile>>& GetTextTableUnits() const { return m_textTableUnits; }

  // Forgets everything read (text-table rows and caches), as at program start. Pointers handed
  // out before become invalid.
  void Reset();

private:
  CQNSUnitServer();

  // GetConversion, for the shared conversion.
  bool FindUnitFactors(const CLunexString& unit, double& factor, double& constant) override;

  // The cached row of the unit, read first when the unit was never asked for; null when unknown.
  CUnitInProfile* FindUnitRow(const CLunexString& unit);

  std::vector<std::unique_ptr<CUnitInProfile>> m_textTableUnits;
  // Null entries stand for units QNTR_DIMENSIONS does not hold.
  std::map<CLunexString, std::unique_ptr<CUnitInProfile>> m_unitCache;
  std::map<CLunexString, CLunexString> m_dimensionBaseCache;
};
