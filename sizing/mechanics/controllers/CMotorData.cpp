// CMotorData.cpp - the motor-side inputs of an axis.
#include "mechanics/controllers/CMotorData.h"

#include "catalogue/objects/CVariant.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/NamedValues.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

constexpr const char* kNumberOfMotors = "MID_NUMBER_OF_MOTORS";
constexpr const char* kTemperature = "MID_TEMPERATURE";
constexpr const char* kAltitude = "MID_ALTITUDE";

}  // namespace

void CMotorData::AddLines(MechanicsDataLines& lines) const {
  MechanicsDataLine line;
  line.m_kind = kLineTitle;
  line.m_id = "MID_TITLE_INPUT_DATA_MOTOR";
  line.m_text = GetAppText("TITLE_INPUT_DATA_MOTOR");
  lines.AddLine(line);
  for (const char* id : {kTemperature, kAltitude, kNumberOfMotors}) {
    line.Reset();
    line.m_kind = kLinePlainValue;
    line.m_id = id;
    const CLunexString key = CLunexString(id).Mid(4);
    line.m_text = GetAppText("TEXT_" + key);
    line.m_tooltip = GetAppText("TOOLTIP_" + key);
    line.m_symbol = GetAppText("SYMBOL_" + key);
    line.m_value = id == kNumberOfMotors ? CLunexString(std::to_string(GetNumberOfMotors())) : GetString(id);
    if (line.m_value.IsEmpty()) line.m_value = "0";
    lines.AddLine(line);
  }
}

void CMotorData::ReadLines(const MechanicsDataLines& lines) {
  MechanicsDataLine line;
  if (lines.GetLine(kTemperature, line))
    AddPlainValue(kTemperature, CVariant(CVariant(line.m_value).ToDouble()));
  if (lines.GetLine(kNumberOfMotors, line)) SetNumberOfMotors(CVariant(line.m_value).ToInt());
}

void CMotorData::SetNumberOfMotors(int motors) {
  if (motors > 0) AddPlainValue(kNumberOfMotors, CVariant(motors));
}

int CMotorData::GetNumberOfMotors() const {
  const CVariant* held = FindNamedValue(m_values, kNumberOfMotors);
  return held != nullptr ? held->ToInt() : 1;
}
