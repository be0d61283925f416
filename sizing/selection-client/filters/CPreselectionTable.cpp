// CPreselectionTable.cpp - queries of "Vorauswahl" and the reading of its number texts.
#include "selection-client/filters/CPreselectionTable.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "selection-client/data/CBrakeValues.h"
#include "selection-client/internal/ClientQuery.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

// Leading characters of a type code that identify a motor in the value queries.
constexpr size_t kValuePrefixLength = 7;
constexpr size_t kSecondaryPrefixLength = 6;
// The linear family whose rows come in two encapsulation variants, told apart by character 15.
constexpr const char* kVariantFamily = "YVN";
constexpr size_t kVariantCharacter = 14;
constexpr const char* kTorqueFamily = "TXB";
constexpr const char* kTorqueFamilyCode = "TXB01.";
constexpr const char* kTorqueFamilyFragment = "TXB01.2B-";

CLunexString Head(const CLunexString& text, size_t length) { return CLunexString(text.substr(0, length)); }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool BeginsWith(const CLunexString& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void LogNoMatch(const char* column, const CLunexString& motorType) {
  QNLogTrace::GetInstance().Printf("CPreselectionTable - no row of %s fits the motor type \"%s\"\n", column,
                                   motorType.c_str());
}

}  // namespace

CPreselectionTable& CPreselectionTable::GetInstance() {
  static CPreselectionTable table;
  return table;
}

double CPreselectionTable::ParseNumber(const std::string& text) {
  std::string number = text;
  ReplaceAll(number, ",", ".");
  return LeadingNumber(CLunexString(number));
}

CLunexString CPreselectionTable::StripParallelPrefix(const CLunexString& motorType) {
  size_t at = motorType.find("2x");
  if (at == std::string::npos) at = motorType.find("2 x");
  if (at == std::string::npos || at > 1) return motorType;
  std::string text = motorType;
  ReplaceAll(text, "2 x", "");
  ReplaceAll(text, "2x", "");
  const size_t start = text.find_first_not_of(' ');
  return CLunexString(start == std::string::npos ? std::string() : text.substr(start));
}

bool CPreselectionTable::TypeCodesMatch(const CLunexString& first, const CLunexString& second) {
  if (first.size() != second.size()) return false;
  for (size_t index = 0; index < first.size(); ++index) {
    if (first[index] != second[index] && first[index] != '_' && second[index] != '_') return false;
  }
  return true;
}

bool CPreselectionTable::ContainsType(const CLunexStringList& list, const CLunexString& code) {
  for (const CLunexString& entry : list) {
    if (TypeCodesMatch(entry, code)) return true;
  }
  return false;
}

CLunexString CPreselectionTable::GetSecondaryTypeCode(const CLunexString& motorType) {
  CLunexString code = motorType;
  if (code.size() >= 3 && code != "<ohne>" && code[2] == 'P') code[2] = 'S';
  return code;
}

const CPreselectionTable::CLayout* CPreselectionTable::FindLayout(const CLunexString& motorType) const {
  const auto found = m_layouts.find(motorType.substr(0, 3));
  return found == m_layouts.end() ? nullptr : &found->second;
}

CPreselectionTable::CRows CPreselectionTable::SelectColumn(const CLunexString& prefix, const char* column,
                                                           const char* order) const {
  const CLunexString query = CLunexString("SELECT typenschluessel AS T, ") + column +
                             " FROM Vorauswahl WHERE typenschluessel LIKE " +
                             CSQLBuilder::QuoteText(prefix + "%") + " AND " + column + " <> ''" + order;
  CRows rows;
  RunClientSelect(kDatabaseAlias, query, [&rows](CDBRecSet& handle) {
    rows.push_back({ClientFieldText(handle, 0), ClientFieldText(handle, 1)});
    return true;
  });
  return rows;
}

bool CPreselectionTable::FindBrake(char& digit, CQNTechvalue& inertia, CQNTechvalue& torque,
                                   const CLunexString& motorType, double requiredTorque) const {
  const CLunexString motor = StripParallelPrefix(motorType);
  const CLayout* layout = FindLayout(motor);
  if (layout == nullptr) return false;
  const CLunexString prefix = Head(motor, static_cast<size_t>(layout->identifyingLength));
  // The numeric order of the holding torques; "," is a decimal mark in the table.
  const CLunexString query =
      "SELECT typenschluessel AS T, M4, JBR FROM Vorauswahl WHERE typenschluessel LIKE " +
      CSQLBuilder::QuoteText(prefix + "%") +
      " AND M4 <> '' ORDER BY ABS(CAST(REPLACE(M4, ',', '.') AS REAL))";
  bool found = false;
  RunClientSelect(kDatabaseAlias, query, [&](CDBRecSet& handle) {
    const double rowTorque = ParseNumber(ClientFieldText(handle, 1));
    if (rowTorque < requiredTorque) return true;
    torque = CQNTechvalue(CBrakeValues::kTorqueUnit, rowTorque);
    inertia = CQNTechvalue(CBrakeValues::kInertiaUnit, ParseNumber(ClientFieldText(handle, 2)));
    const CLunexString code = ClientFieldText(handle, 0);
    const size_t position = static_cast<size_t>(layout->digitPosition);
    digit = position >= 1 && position <= code.size() ? code[position - 1] : '0';
    found = true;
    return false;
  });
  return found;
}

bool CPreselectionTable::GetMatchingValue(CQNTechvalue& value, const CLunexString& motorType,
                                          const char* column, const char* unit) const {
  const CLunexString motor = StripParallelPrefix(motorType);
  for (const std::vector<std::string>& row : SelectColumn(Head(motor, kValuePrefixLength), column)) {
    if (TypeCodesMatch(CLunexString(row[0]), motor)) {
      value = CQNTechvalue(unit, ParseNumber(row[1]));
      return true;
    }
  }
  LogNoMatch(column, motorType);
  return false;
}

bool CPreselectionTable::GetValue(CQNTechvalue& value, const CLunexString& motorType, const char* column,
                                  const char* unit, bool variant) const {
  const CLunexString motor = StripParallelPrefix(motorType);
  const bool variants = BeginsWith(motor, kVariantFamily);
  const char wanted = variant ? 'S' : 'T';
  for (const std::vector<std::string>& row : SelectColumn(Head(motor, kValuePrefixLength), column)) {
    if (variants && (row[0].size() <= kVariantCharacter || row[0][kVariantCharacter] != wanted)) continue;
    value = CQNTechvalue(unit, ParseNumber(row[1]));
    return true;
  }
  LogNoMatch(column, motorType);
  return false;
}

bool CPreselectionTable::GetSecondaryMass(CQNTechvalue& value, const CLunexString& motorType) const {
  const CLunexString secondary = GetSecondaryTypeCode(StripParallelPrefix(motorType));
  const CRows rows = SelectColumn(Head(secondary, kSecondaryPrefixLength), "Masse_rel_sek");
  if (rows.empty()) {
    LogNoMatch("Masse_rel_sek", motorType);
    return false;
  }
  value = CQNTechvalue("82", ParseNumber(rows.front()[1]));
  return true;
}

bool CPreselectionTable::GetAttractionForce(CQNTechvalue& value, const CLunexString& motorType) const {
  return GetMatchingValue(value, motorType, "F_Anz", "33");
}
bool CPreselectionTable::GetRatedForce(CQNTechvalue& value, const CLunexString& motorType) const {
  return GetMatchingValue(value, motorType, "F_Nenn", "33");
}
bool CPreselectionTable::GetMaxForce(CQNTechvalue& value, const CLunexString& motorType) const {
  return GetMatchingValue(value, motorType, "F_max", "33");
}
bool CPreselectionTable::GetWaterCoolingLoss(CQNTechvalue& value, const CLunexString& motorType) const {
  return GetMatchingValue(value, motorType, "P_V_H2O", "47");
}
bool CPreselectionTable::GetWindingResistance(CQNTechvalue& value, const CLunexString& motorType) const {
  return GetMatchingValue(value, motorType, "R_12", "1");
}
bool CPreselectionTable::GetForceConstant(CQNTechvalue& value, const CLunexString& motorType) const {
  return GetMatchingValue(value, motorType, "K_F_nenn", "1");
}
bool CPreselectionTable::GetPrimaryMass(CQNTechvalue& value, const CLunexString& motorType,
                                        bool variant) const {
  return GetValue(value, motorType, "Masse_prim", "28", variant);
}
bool CPreselectionTable::GetPrimaryLength(CQNTechvalue& value, const CLunexString& motorType,
                                          bool variant) const {
  return GetValue(value, motorType, "l_prim", "4", variant);
}

int CPreselectionTable::SelectTypesWithValueAtLeast(const CLunexString& prefix, const char* column,
                                                    double value, CLunexStringList& types) const {
  const CRows rows = SelectColumn(prefix, column);
  if (rows.empty()) return -1;
  for (const std::vector<std::string>& row : rows) {
    if (ParseNumber(row[1]) >= value) types.Add(CLunexString(row[0]));
  }
  return types.GetSize();
}

int CPreselectionTable::SelectMotorsByForceOrTorque(const CLunexString& typePrefix, CLunexStringList& types,
                                                    bool force, double requiredMaximum,
                                                    double requiredRated) const {
  std::string prefix = typePrefix;
  if (prefix.size() >= 4 && BeginsWith(typePrefix, kTorqueFamily)) {
    if (prefix == kTorqueFamilyCode) {
      prefix = m_torqueMotorRowsPrefix;
    } else {
      ReplaceAll(prefix, kTorqueFamilyFragment, m_torqueMotorRowsPrefix);
    }
  }
  CLunexStringList maximum;
  const int maximumCount =
      SelectTypesWithValueAtLeast(CLunexString(prefix), force ? "F_max" : "M_Max", requiredMaximum, maximum);
  if (maximumCount < 0) return -1;
  if (maximumCount == 0) return 1;
  CLunexStringList rated;
  const int ratedCount =
      SelectTypesWithValueAtLeast(CLunexString(prefix), force ? "F_Nenn" : "M_Nenn", requiredRated, rated);
  if (ratedCount < 0) return -2;
  if (ratedCount == 0) return 2;
  bool appended = false;
  for (const CLunexString& code : rated) {
    if (ContainsType(maximum, code)) {
      types.Add(code);
      appended = true;
    }
  }
  return appended ? 0 : 3;
}
