// CMotorData.cpp - the motor-side inputs of an axis and their page lines.
#include "mechanics/controllers/CMotorData.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/InputLineTexts.h"
#include "mechanics/internal/NamedValues.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

constexpr const char* kNumberOfMotors = "MID_NUMBER_OF_MOTORS";
constexpr const char* kTemperature = "MID_TEMPERATURE";
constexpr const char* kAltitude = "MID_ALTITUDE";
constexpr const char* kInertiaRatio = "MID_INERTIA_RATIO";
constexpr const char* kVoltage = "MID_VOLTAGE";
// The unit in which the altitude line is shown, and what it shows while no altitude is held.
constexpr const char* kAltitudeUnit = "3";
constexpr const char* kAltitudeShown = "1000";

// A technical value of the number in its fixed unit, expressed in the dimension's current unit
// (the fixed unit when the unit system names none).
CQNTechvalue* MakeDefaultTechvalue(const char* unit, double value, const char* dimension) {
  auto* techvalue = new CQNTechvalue(unit, value);
  const CLunexString shown = GetDefaultUnit(dimension);
  if (!shown.IsEmpty()) techvalue->SetUnit(shown);
  return techvalue;
}

// A new line of the kind and id with its application texts.
MechanicsDataLine StartMotorDataLine(const char* id, int kind) {
  MechanicsDataLine line;
  StartInputLine(line, kind, id);
  return line;
}

}  // namespace

CMotorData::CMotorData() { SetDefaults(); }

CMotorData::CMotorData(const CMotorData& other) : CBaseData() {
  SetDefaults();
  Assign(other);
}

void CMotorData::SetDefaults() {
  m_values.Clear();
  AddTechvalue(kTemperature, MakeDefaultTechvalue("55", 40.0, "15"));
  AddPlainValue(kNumberOfMotors, CVariant(1));
  AddPlainValue(kInertiaRatio, CVariant(0.5));
  AddTechvalue(kVoltage, MakeDefaultTechvalue("44", 360.0, "12"));
}

bool CMotorData::Load(const CLunexString& node) { return CopyStoreContainer(node, &m_values); }

bool CMotorData::Save(const CLunexString& node) { return SetStoreObject(node, &m_values); }

void CMotorData::GetInputLines(MechanicsDataLines& lines) const {
  MechanicsDataLine title;
  title.m_kind = kLineTitle;
  title.m_id = "MID_TITLE_INPUT_DATA_MOTOR";
  title.m_text = GetAppText("TITLE_INPUT_DATA_MOTOR");
  // AddLine always succeeds.
  (void)lines.AddLine(title);

  MechanicsDataLine temperature = StartMotorDataLine(kTemperature, kLineValueWithUnit);
  temperature.m_unitKind = "TEMPERATUR";
  if (const CQNTechvalue* value = GetTechvalue(kTemperature)) {
    temperature.m_unit = value->GetUnit();
    temperature.m_value =
        FormatValueWithUnit(GetUnitFormatTable(), value->GetUnit(), false, false, value->GetValue(""));
  }
  temperature.SetDisplayUnit(temperature.m_unit);
  (void)lines.AddLine(temperature);

  MechanicsDataLine altitude = StartMotorDataLine(kAltitude, kLineValueWithUnit);
  altitude.m_unitKind = "LAENGE";
  altitude.m_unit = kAltitudeUnit;
  const CQNTechvalue* held = GetTechvalue(kAltitude);
  altitude.m_value = held != nullptr ? FormatValueWithUnit(GetUnitFormatTable(), kAltitudeUnit, false, false,
                                                           held->GetValue(kAltitudeUnit))
                                     : CLunexString(kAltitudeShown);
  altitude.SetDisplayUnit(altitude.m_unit);
  (void)lines.AddLine(altitude);

  MechanicsDataLine motors = StartMotorDataLine(kNumberOfMotors, kLinePlainValue);
  motors.m_value.Format("%i", GetNumberOfMotors());
  (void)lines.AddLine(motors);
}

void CMotorData::ReadFromDialog(const MechanicsDataLines& lines) {
  MechanicsDataLine line;
  if (lines.GetLine(kTemperature, line)) {
    // The page returns the unit the user chose as the line's display unit.
    const CLunexString unit = line.m_displayUnit.IsEmpty() ? line.m_unit : line.m_displayUnit;
    SetDouble(kTemperature, CVariant(line.m_value).ToDouble(), NormalizeUnitId(unit));
  }
  if (lines.GetLine(kNumberOfMotors, line)) SetNumberOfMotors(CVariant(line.m_value).ToInt());
}

void CMotorData::SetNumberOfMotors(int motors) {
  if (motors > 0) AddPlainValue(kNumberOfMotors, CVariant(motors));
}

int CMotorData::GetNumberOfMotors() const {
  const CVariant* held = FindNamedValue(m_values, kNumberOfMotors);
  return held != nullptr ? held->ToInt() : 1;
}
