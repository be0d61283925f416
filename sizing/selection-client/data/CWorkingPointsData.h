// CWorkingPointsData.h - the working points of one drive: curve values at the requested speeds.
//
// For a candidate drive the selection library computes its curves at a list of speeds: one table
// with the column "Drehzahl" (the speed) and one column per curve ("Md", "Mmax", ...), one row per
// requested speed. The testers look values up by the speed text they sent, the details pages show
// them, and a drive record saves its table with the project.
//
// The lookup compares texts, not numbers: the library answers each requested speed with one row
// whose "Drehzahl" is the text it was sent, except that it may write a decimal comma, which the
// row turns back into a point.
#pragma once

#include <cstdint>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CVariant.h"
#include "selection-client/data/ACOMDataArray.h"

// One working point: a value per column name.
class CWorkingPointData : public ACOMData {
public:
  CWorkingPointData() = default;
  CWorkingPointData(const CWorkingPointData& other) = default;

  [[nodiscard]] ACOMData* Clone() const override { return new CWorkingPointData(*this); }
  // A text value; for "Drehzahl" every ',' becomes '.' first.
  void SetString(const CLunexString& name, const CLunexString& text) override;
  // A double value.
  void SetDouble(const CLunexString& name, double value) override;
  // An INT value.
  void SetVariant(const CLunexString& name, int32_t value) override;

  // A copy of the column's value; the INT -1 for a column the row lacks.
  CVariant GetValue(const CLunexString& name) const;

  // Stores a copy of the values as the object "DATA" below the path. Always true.
  [[nodiscard]] bool Save(const CLunexString& path) const;
  // Takes the values of the container stored as "DATA" below the path; false, the row unchanged,
  // when there is none.
  [[nodiscard]] bool Load(const CLunexString& path);

private:
  CQNContainer m_values;
};

class CWorkingPointsData : public ACOMDataArray {
public:
  // The speed text a request sends for a speed below 0.01; a lookup of "0" finds it.
  static constexpr const char* kSmallestSpeedText = "0.0000000001";
  // Speeds below this are sent as the smallest speed the library tells apart from standstill.
  static constexpr double kSmallestSpeed = 0.01;

  // The text under which the table holds a speed's row: kSmallestSpeedText below 0.01, else
  // "%.8g" with "." whatever the thread's locale.
  static CLunexString FormatSpeedKey(double speed);

  CWorkingPointsData() = default;
  CWorkingPointsData(const CWorkingPointsData& other) = default;

  [[nodiscard]] ACOMData* CreateRow() override { return new CWorkingPointData(); }
  // Takes ownership; a null row is ignored.
  void Append(CWorkingPointData* row) { AppendRow(row); }

  // Below the path: "HEADER_SIZE", "HEADER[i]", "DATA_SIZE" (every row counts) and each working
  // point's values at "DATA[i]". Always true.
  [[nodiscard]] bool Save(const CLunexString& path) const;
  // Empties the table, then reads what Save writes. True without "HEADER_SIZE" or "DATA_SIZE";
  // otherwise true when at least one row was loaded (rows that do not load are dropped).
  [[nodiscard]] bool Load(const CLunexString& path);

  // The named column's value, as a double, of the first working point whose "Drehzahl" (as its
  // default text) equals the speed text; the speed text "0" also finds the row "0.0000000001",
  // the smallest speed a request sends. A column the row lacks gives -1. False, value unchanged,
  // when no row matches.
  [[nodiscard]] static bool GetValueAtSpeed(const CWorkingPointsData& table, double& value,
                                            const CLunexString& speedText, const CLunexString& columnName);
  [[nodiscard]] bool GetValueAtSpeed(double& value, const CLunexString& speedText,
                                     const CLunexString& columnName) const {
    return GetValueAtSpeed(*this, value, speedText, columnName);
  }
};
