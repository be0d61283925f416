// CDrive.h - one drive combination found by a motor search or a direct selection.
//
// A row of the selection library's combination list (motor "Motor", controller "Regelgeraet",
// supply "Versorgung", additional component "Zusatz", row number "ZeilenNummer" and every
// computed column of the list kind) together with what the program works out about it later: the
// selection parameters it was found under, its working points and characteristic curves, its
// DC-bus values, utilisation and holding brake, and the motor type code shown to the user.
//
// A drive owns all of its members; copies and Clone are deep (the column names of its list are
// shared, they never change). A drive made for a list keeps the values of the list's columns in
// a vector by the list's slots and every other value in its container; which of the two holds
// a value is never visible. Values that the program adds:
// "DRIVE_CACHE_DATA_ID" (the key of the drive's cache in the search data) and "DRIVE_INVALID"
// (the text "true", in any case, marks the drive invalid).
//
// No lock: one thread uses a drive at a time (the selection worker writes its working points
// while the owning thread waits).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CVariant.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/data/ACOMData.h"
#include "selection-client/data/CBrakeValues.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CWorkingPointsData.h"

class ABaseFilter;
class CDriveColumns;

class CDrive : public ACOMData {
public:
  CDrive() = default;
  // A drive of the list with these columns (null: none) whose DC-bus values start as a copy of
  // the given ones (null: new ones, made now). The copy is made when the values are first used:
  // most candidates of a search are never tested; the given values must not change.
  CDrive(std::shared_ptr<const CDriveColumns> columns, std::shared_ptr<const CDCBusValues> dcBusValues);
  CDrive(const CDrive& other) = default;
  ~CDrive() override = default;

  // A new drive with the simulated flag set and the preferred-types flag taken from the project
  // setting "PROJECT.SETTINGS.USE_PREFERRED_TYPES" (set only by "true"); owned by the caller.
  [[nodiscard]] static CDrive* CreateSimulatedDrive();

  [[nodiscard]] ACOMData* Clone() const override { return new CDrive(*this); }
  // Before a follow-up request for this drive: the row number from "ZeilenNummer" (its leading
  // digits, 1 when the text is empty) and the list kind; unless the block belongs to a direct
  // selection also the additional component from "Zusatz" (flag set when the text is not empty,
  // the component only then) and the acceleration time from the first of "tMmax", "tMMax" and
  // "tFmax" the drive has, when that text is not empty.
  void ApplyToParameters(CCorvaneParameters& parameters) const override;
  // A text value under the name.
  void SetString(const CLunexString& name, const CLunexString& text) override;
  // The number kept as text: "J" (the motor inertia) in "%.8f" below 0.000001 and "%.5f" above,
  // every other name in "%.8g". A list column other than "J" keeps the number and makes its text
  // when the value is first read; the text, and every comparison, are those of the text made
  // at once.
  void SetDouble(const CLunexString& name, double value) override;
  // An INT value.
  void SetVariant(const CLunexString& name, int32_t value) override;
  // As the setters above; a drive of a list takes the slot of the header at the column.
  void SetColumnString(int32_t column, const CLunexString& name, const CLunexString& text) override;
  void SetColumnDouble(int32_t column, const CLunexString& name, double value) override;
  void SetColumnVariant(int32_t column, const CLunexString& name, int32_t value) override;

  // A copy of the named value. A missing "Motor", "Regelgeraet", "Versorgung" or "Zusatz" gives
  // the translation of "DRIVE_WITHOUT", any other missing name the text "-".
  CVariant GetAttribute(const CLunexString& name) const;
  // Exact, case-sensitive.
  bool HasAttribute(const CLunexString& name) const;
  // GetAttribute of "Motor", "Regelgeraet", "Versorgung", "Zusatz" as text.
  CLunexString GetMotor() const;
  CLunexString GetRegulator() const;
  CLunexString GetSupply() const;
  CLunexString GetAdditionalComponents() const;
  // Appends the text of GetAttribute(name) to text, read in place when the drive has the value.
  void AppendAttributeText(const CLunexString& name, std::string& text) const;
  // The displayed motor when it is set, else GetMotor.
  CLunexString GetMotorOrUIMotor() const;
  // The motor text starts with the marker "2x", possibly after one character ("2 x" when no "2x"
  // occurs at all); without a motor text the settings' linear arrangement answers.
  bool HasParallelMotors() const;
  // False only when "DRIVE_INVALID" is "true" without regard to case.
  bool IsValid() const;

  void SetCacheDataId(const CLunexString& id);
  void SetUtilizationFactors(double continuousPercent, double maximumPercent);
  // After a holding brake was chosen: the displayed motor (GetMotor when it is empty) gets the
  // digit at the brake-digit position of the filter's motor family when the code is long enough
  // for it, then the filter's AdaptTypeCode in every case.
  void SetMotorOptionDigit(const ABaseFilter& filter, char digit);
  // The curves become a copy of the given table when the drive has no curve points yet.
  void SetCharacteristicCurvesIfEmpty(const CCharacteristicCurveTable& curves);

  // Every named value of this drive exists in the other with an equal value (technical values
  // compared as such; a technical value against anything else is unequal), and the brake values
  // are equal. Values only the other has, settings, working points, curves, DC-bus values,
  // displayed motor, utilisation and flags are not compared. False for null.
  bool IsEqual(const CDrive* other) const;
  // IsEqual(other) && other->IsEqual(this): both drives have the same named values, equal. Drives
  // of one conversion are compared in one pass, each value once.
  bool IsEqualBothWays(const CDrive* other) const;
  // Two numbers of list columns (other than "J") compare equal as drive values: their "%.8g"
  // texts are equal.
  static bool ListNumbersCompareEqual(double mine, double theirs);

  // Writes the drive below the path: "__VERSION__" 2.0, the utilisation factors, the flags, the
  // displayed motor, the list type, the sub-trees "SETTINGS", "WORKING_POINTS", "DCBUS_VALUES",
  // "BRAKE_VALUES" and a copy of the values as the object "BASE_DATA". The curves are not saved.
  // Always true.
  [[nodiscard]] bool Save(const CLunexString& path) const;
  // Reads what Save writes, also from records of versions 1.0 (no flags, utilisation or brake)
  // and 1.1 (no brake). The acceleration time of the settings follows the loaded "tMmax",
  // "tMMax" or "tFmax". False, with a log line, when the path holds no "BASE_DATA"; the drive
  // is then left as it was (a new drive keeps list type 2 and the parameter block's defaults).
  [[nodiscard]] bool Load(const CLunexString& path);

  // The element LongDescription with every value as a data item, in byte order of the names
  // (names holding "_CACHE_", "_SUITABILITY" or "DRIVE_INVALID" left out; name and value escaped
  // for XML), then the DC-bus element. Each line starts with the indentation. Always true.
  [[nodiscard]] bool WriteLongDescription(std::ostream& out, const CLunexString& indentation) const;

  // The container of every named value. The list's column values move into it first, so the
  // drive keeps all its values there from then on.
  const CQNContainer& GetValues() const;
  CCorvaneParameters& GetSettings() { return m_settings; }
  const CCorvaneParameters& GetSettings() const { return m_settings; }
  CWorkingPointsData& GetWorkingPoints() { return m_workingPoints; }
  const CWorkingPointsData& GetWorkingPoints() const { return m_workingPoints; }
  const CCharacteristicCurveTable& GetCharacteristicCurves() const { return m_curves; }
  CDCBusValues& GetDCBusValues() { return DCBusValues(); }
  const CDCBusValues& GetDCBusValues() const { return DCBusValues(); }
  CBrakeValues& GetBrakeValues() { return m_brakeValues; }
  const CBrakeValues& GetBrakeValues() const { return m_brakeValues; }
  const CLunexString& GetUIMotor() const { return m_uiMotor; }
  void SetUIMotor(const CLunexString& motor) { m_uiMotor = motor; }
  double GetContinuousUtilization() const { return m_continuousUtilization; }
  double GetMaximumUtilization() const { return m_maximumUtilization; }
  bool IsSimulated() const { return m_simulated; }
  bool IsCalculatedWithPreferredTypes() const { return m_calculatedWithPreferredTypes; }
  void SetCalculatedWithPreferredTypes(bool on) { m_calculatedWithPreferredTypes = on; }

private:
  using CNamedValue = std::pair<const CLunexString*, const CVariant*>;

  // The drive's own DC-bus values, copied from their source on first use.
  CDCBusValues& DCBusValues() const;
  // The named value; null when the drive lacks it.
  [[nodiscard]] const CVariant* FindValue(const CLunexString& name) const;
  // The value to overwrite under the name, made empty when missing. A name with '.' is a path
  // in the container (see CQNContainer::GetValue), so the column values move there first.
  CVariant& ValueToSet(const CLunexString& name);
  void MoveColumnValuesIntoContainer() const;
  // The slot of the list's header at the column, which must be name; -1 when the drive has no
  // list or the header no slot.
  int ColumnSlot(int32_t column, const CLunexString& name) const;
  // Every list column's number that is kept without its text gets the text.
  void MakeColumnNumberTexts() const;
  // A copy of every named value.
  CQNContainer CopyValues() const;
  // Every named value, in byte order of the names.
  std::vector<CNamedValue> ValuesInNameOrder() const;
  // The value's text, "" when the drive lacks it.
  CLunexString ValueText(const CLunexString& name) const;
  // GetAttribute's text.
  CLunexString AttributeText(const CLunexString& name) const;
  // The text of the first of "tMmax", "tMMax", "tFmax" the drive has; "" when it has none.
  CLunexString AccelerationTimeText() const;

  // Invariant: a name that has a slot in m_columns is never an entry of m_values.
  // Mutable for GetValues, which moves the column values into the container.
  mutable std::shared_ptr<const CDriveColumns> m_columns;
  // By slot; type none where the drive has no value, DOUBLE for a number whose text is not made
  // yet (mutable: reading a value makes its text).
  mutable std::vector<CVariant> m_columnValues;
  int m_nextColumnPosition = 0;  // where the next set value is likely to be
  mutable CQNContainer m_values;
  CCorvaneParameters m_settings;
  CWorkingPointsData m_workingPoints;
  CCharacteristicCurveTable m_curves;
  // Empty until first used while m_dcBusSource holds the values it starts from (mutable: a
  // reader makes the copy).
  mutable std::optional<CDCBusValues> m_dcBusValues{std::in_place};
  mutable std::shared_ptr<const CDCBusValues> m_dcBusSource;
  CLunexString m_uiMotor;
  double m_continuousUtilization = 0.0;  // percent
  double m_maximumUtilization = 0.0;     // percent
  bool m_simulated = false;              // the requirement row of a search, which has no motor
  bool m_calculatedWithPreferredTypes = false;
  CBrakeValues m_brakeValues;
};
