// CServoRotativeDetailsAssistent.cpp - the drive's texts as the main-data lines.
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"

#include "mechanics/framework/PageUtilities.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"

namespace {

// The additional component as the search's result table shows it: the translation the search page
// gives the library's value, else the value itself.
CLunexString ShownAdditionalComponent(const CLunexString& value) {
  if (value.IsEmpty()) return value;
  constexpr const char* kPrefix = "MS_VALUE_";
  const CLunexString shown = Translate(kPrefix + value);
  // Without a translation the key comes back (converted to the screen's code page, so it is
  // recognised by its prefix).
  return shown.IsEmpty() || shown.find(kPrefix) == 0 ? value : shown;
}

// Whether the page's box of a curve is ticked: "CURVE_" + M or P + the curve + "_CHECKED".
bool IsServoCurveChecked(const char* curve, bool power) {
  CLunexString key("DLGDATA.DLGVARS.IDD_DETAILS.CURVE_");
  key += power ? "P" : "M";
  key += curve;
  key += "_CHECKED";
  return CDetailsAssistent::IsSessionFlagSet(key);
}

}  // namespace

void CServoRotativeDetailsAssistent::GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) {
  xLabel = Translate("DETAILS_AXIS_SPEED");
  yLabel = Translate(power ? "DETAILS_AXIS_POWER" : "DETAILS_AXIS_TORQUE");
}

bool CServoRotativeDetailsAssistent::ShowMaxCurve(bool power) { return IsServoCurveChecked("MAX", power); }
bool CServoRotativeDetailsAssistent::ShowKBCurve(bool power) { return IsServoCurveChecked("KB", power); }
bool CServoRotativeDetailsAssistent::ShowContCurve(bool power) { return IsServoCurveChecked("CONT", power); }
bool CServoRotativeDetailsAssistent::ShowMotorContCurve(bool power) {
  return IsServoCurveChecked("MOTCONT", power);
}

void CServoRotativeDetailsAssistent::AddMainDataLines(DetailsLineList& lines) {
  const struct {
    const char* id;
    CLunexString value;
  } texts[] = {
      {"DID_MOTOR_SERIES", GetSeries()},
      {"DID_MOTOR_TYPE", GetMotorType()},
      {"DID_CONTROLLER_TYPE", GetControllerType()},
      {"DID_COOLING", GetCoolingText()},
      {"DID_ADDITIONAL_COMPONENT", ShownAdditionalComponent(GetAdditionalComponent())},
  };
  for (const auto& text : texts) {
    (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, text.id, Translate(text.id), text.value, {}});
  }
}

void CServoRotativeDetailsAssistent::DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect) {
  if (IDetailsPresentation* const presentation = GetDetailsPresentation()) {
    presentation->DrawCurveLegend(EDetailsLegend::Rotative, canvas, rect);
  }
}
