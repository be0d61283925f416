// CPreselectionTable.h - the catalogue's preselection table "Vorauswahl" of the selection
// database (alias "FILTER_DB"): holding brakes, single motor values and the preselection of motor
// types by force or torque.
//
// Design notes:
// 1. Every text taken from a type code goes into a query as a quoted literal; table and column
//    names come only from this class's fixed texts.
// 2. Numbers in the table accept "," and "." as decimal mark and never depend on the locale;
//    an unparsable number reads as 0.
// 3. Values are returned as technical values in the units the table stores them in: holding
//    torque "37" and inertia "69" of a brake, forces "33", water-cooling loss "47", resistance and
//    force constant "1", primary mass "28" and length "4", secondary mass per length "82".
// 4. A value query whose rows exist but none fits gives false with one log line and leaves the
//    output untouched: a made-up value would pass the testers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/text/CLunexString.h"

class CLunexStringList;
class CQNTechvalue;

class CPreselectionTable {
public:
  static constexpr const char* kDatabaseAlias = "FILTER_DB";

  // Per motor family (the first three characters of a type code): how many leading characters
  // identify the motor in the brake query, and the 1-based position of the brake option digit.
  struct CLayout {
    int32_t identifyingLength = 0;
    int32_t digitPosition = 0;
  };

  static CPreselectionTable& GetInstance();

  // Catalogue data: the families with a holding brake, and the family whose rows stand for the
  // torque-motor family "TXB".
  void SetLayout(const CLunexString& familyPrefix, CLayout layout) { m_layouts[familyPrefix] = layout; }
  void ClearLayouts() { m_layouts.clear(); }
  void SetTorqueMotorRowsPrefix(const CLunexString& prefix) { m_torqueMotorRowsPrefix = prefix; }

  // The smallest brake of the motor whose holding torque reaches the required torque; the outputs
  // are untouched when there is none.
  // The required torque is a number in the unit of holding torques.
  [[nodiscard]] bool FindBrake(char& digit, CQNTechvalue& inertia, CQNTechvalue& torque,
                               const CLunexString& motorType, double requiredTorque) const;

  [[nodiscard]] bool GetAttractionForce(CQNTechvalue& value, const CLunexString& motorType) const;
  [[nodiscard]] bool GetRatedForce(CQNTechvalue& value, const CLunexString& motorType) const;
  [[nodiscard]] bool GetMaxForce(CQNTechvalue& value, const CLunexString& motorType) const;
  [[nodiscard]] bool GetWaterCoolingLoss(CQNTechvalue& value, const CLunexString& motorType) const;
  [[nodiscard]] bool GetWindingResistance(CQNTechvalue& value, const CLunexString& motorType) const;
  [[nodiscard]] bool GetForceConstant(CQNTechvalue& value, const CLunexString& motorType) const;
  // variant: the encapsulation variant 'S' (true) or 'T' (false) of the family "YVN".
  [[nodiscard]] bool GetPrimaryMass(CQNTechvalue& value, const CLunexString& motorType, bool variant) const;
  [[nodiscard]] bool GetPrimaryLength(CQNTechvalue& value, const CLunexString& motorType, bool variant) const;
  [[nodiscard]] bool GetSecondaryMass(CQNTechvalue& value, const CLunexString& motorType) const;

  // Appends the type codes beginning with the prefix that reach both the required maximum and
  // rated torque (force when the flag is set). 0 when some did; 1 none reaches the maximum, 2 none
  // the rated value, 3 none both; -1, -2 the maximum or rated query found no row.
  [[nodiscard]] int SelectMotorsByForceOrTorque(const CLunexString& typePrefix, CLunexStringList& types,
                                                bool force, double requiredMaximum,
                                                double requiredRated) const;

  // The type text without a leading parallel marker "2x" / "2 x".
  static CLunexString StripParallelPrefix(const CLunexString& motorType);
  // Same length, and at every position equal characters or a '_' in either.
  static bool TypeCodesMatch(const CLunexString& first, const CLunexString& second);
  static bool ContainsType(const CLunexStringList& list, const CLunexString& code);
  // The secondary part's code of a linear primary part: the family's third letter 'P' becomes 'S'.
  static CLunexString GetSecondaryTypeCode(const CLunexString& motorType);
  // Reads "1,5" and "1.5" alike; 0 for no number.
  static double ParseNumber(const std::string& text);

  [[nodiscard]] const CLayout* FindLayout(const CLunexString& motorType) const;

private:
  CPreselectionTable() = default;
  using CRows = std::vector<std::vector<std::string>>;
  // typenschluessel and the column of the rows beginning with the prefix whose column is not empty.
  CRows SelectColumn(const CLunexString& prefix, const char* column, const char* order = "") const;
  [[nodiscard]] bool GetMatchingValue(CQNTechvalue& value, const CLunexString& motorType, const char* column,
                                      const char* unit) const;
  [[nodiscard]] bool GetValue(CQNTechvalue& value, const CLunexString& motorType, const char* column,
                              const char* unit, bool variant) const;
  // The type codes of the rows beginning with the prefix whose column reaches the value; -1 with
  // no row at all.
  int SelectTypesWithValueAtLeast(const CLunexString& prefix, const char* column, double value,
                                  CLunexStringList& types) const;

  std::map<std::string, CLayout> m_layouts;
  CLunexString m_torqueMotorRowsPrefix;
};
