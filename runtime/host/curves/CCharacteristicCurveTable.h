// CCharacteristicCurveTable.h - the characteristic curves of one drive combination.
//
// A table of points, each the speed (value 0) and up to five curve values (values 1 to 5) at
// that speed, and the names of the columns. The selection library delivers the curves as a
// two-dimensional SAFEARRAY of VARIANTs: row 0 holds the column names, each further row one
// point. The import closes the curves towards the axes: a first point at a speed above 0 gets a
// point at speed 0 with the same values before it, and a last point with a curve value above 0
// a point at the same speed with all values 0 after it.
//
// Invariants:
//  1. Every point has six values; values the array did not supply are 0.
//  2. The number of names is independent of the six values: name k belongs to value k only when
//     every header cell up to k was a text.
//
// No lock: one thread uses a table at a time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CLunexStringList.h"

struct SAFEARRAY;

struct CharacteristicPoint {
  std::array<double, 6> values{};
};

class CCharacteristicCurveTable {
public:
  CCharacteristicCurveTable() = default;
  CCharacteristicCurveTable(const CCharacteristicCurveTable&) = default;
  CCharacteristicCurveTable& operator=(const CCharacteristicCurveTable& source);

  // Refills the table from the array. A null array: false, the table unchanged. An array that
  // is not two-dimensional, whose lower bounds are not 0, or that has fewer than two rows or
  // columns: false and the table empty. Cells that cannot be read or have an unexpected type
  // never fail the import: a header cell that is no text adds no name, a data cell that is no
  // number (VT_R8, VT_R4, VT_I4, VT_I2) reads as 0.
  [[nodiscard]] bool LoadFromSafeArray(SAFEARRAY* array);
  // Writes the table as CSV: the names joined by ";", then per point the first min(names, 6)
  // values in "%f" with "," for the decimal point, joined by ";"; each line ends with "\r\n".
  // Numbers follow the "C" rules whatever the thread's locale; infinite and NaN values are
  // written as the C library writes them ("inf", "-nan", ...) with "," for "." as well. The
  // result of WriteTextFile: false when the file was not written exactly.
  [[nodiscard]] bool ExportCsv(const CLunexString& path) const;
  // True when 0 <= index < the number of names and that name is not empty.
  bool HasColumn(int32_t index) const;
  // HasColumn, and the name starts with M, m, F or f (torque or force, not power).
  bool IsTorqueOrForceColumn(int32_t index) const;

  // Tables built by the program itself: a point or a name at the end.
  void AddPoint(const CharacteristicPoint& point) { m_points.push_back(point); }
  void AddName(const CLunexString& name) { m_names.Add(name); }

  const std::vector<CharacteristicPoint>& GetPoints() const { return m_points; }
  const CLunexStringList& GetNames() const { return m_names; }

private:
  std::vector<CharacteristicPoint> m_points;
  CLunexStringList m_names;
};
