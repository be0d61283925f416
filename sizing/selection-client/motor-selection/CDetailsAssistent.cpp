// CDetailsAssistent.cpp - the references and the drive's texts.
#include "selection-client/motor-selection/CDetailsAssistent.h"

#include <numbers>
#include <ostream>
#include <utility>

#include "catalogue/store/CQNSirrXMLManager.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IMotorSelection.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/filters/ABaseFilter.h"

CLunexString CDetailsAssistent::GetCoolingText() const {
  if (m_drive == nullptr) return CLunexString();
  if (m_drive->IsSimulated()) return Translate("DRIVE_WITHOUT");
  CLunexString key;
  key.Format("COOLING_%d", static_cast<int>(m_drive->GetSettings().cooling));
  return Translate(key);
}

void CDetailsAssistent::Init(CDrive* drive, CAxisDesignController* axis, ABaseFilter* filter,
                             ABaseTechnicalSearchData* searchData) {
  m_axis = axis;
  Reinit(drive, filter, searchData);
}

void CDetailsAssistent::Reinit(CDrive* drive, ABaseFilter* filter, ABaseTechnicalSearchData* searchData) {
  m_drive = drive;
  m_filter = filter;
  m_searchData = searchData;
}

CLunexString CDetailsAssistent::GetSeries() const {
  if (m_drive != nullptr && m_drive->IsSimulated()) return Translate("DRIVE_WITHOUT");
  return m_filter == nullptr ? CLunexString() : m_filter->GetDriveFamily();
}

CLunexString CDetailsAssistent::GetMotorType() const {
  return m_drive == nullptr ? CLunexString() : m_drive->GetMotorOrUIMotor();
}

CLunexString CDetailsAssistent::GetControllerType() const {
  return m_drive == nullptr ? CLunexString() : m_drive->GetRegulator();
}

CLunexString CDetailsAssistent::GetAdditionalComponent() const {
  return m_drive == nullptr ? CLunexString() : m_drive->GetAdditionalComponents();
}

// The diagrams' curves
void CDetailsAssistent::GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool /*power*/) {
  xLabel.Empty();
  yLabel.Empty();
}

bool CDetailsAssistent::GetReducedKBCurve(CurvePointList& points, bool /*power*/) {
  points.clear();
  return false;
}

bool CDetailsAssistent::GetReducedContCurve(CurvePointList& points, bool /*power*/) {
  points.clear();
  return false;
}

bool CDetailsAssistent::GetWorkingPoints(CurvePointList& points, bool /*power*/) {
  points.clear();
  return false;
}

bool CDetailsAssistent::GetEffectivePoint(CurvePointList& points, bool /*power*/) {
  points.clear();
  return false;
}

bool CDetailsAssistent::GetDirectSelectionPoints(CurvePointList& points, int kind, bool power) {
  points.clear();
  if (!IsDirectSelection()) return false;
  auto* selection = dynamic_cast<IMotorSelection*>(m_axis->GetMotorSelectionController());
  if (selection == nullptr) return false;
  std::vector<std::pair<double, double>> working;
  selection->GetWorkingPointsForCurve(working, kind);
  for (const auto& [speed, value] : working)
    PushBackCurvePoint(speed, power ? TorqueToPowerKW(value, speed) : value, points);
  return !points.empty();
}

bool CDetailsAssistent::IsDirectSelection() const { return m_axis != nullptr && m_axis->IsDirectSelection(); }

bool CDetailsAssistent::IsSessionFlagSet(const CLunexString& key) {
  return GetStoreText(SessionKey(key)) == "true";
}

double CDetailsAssistent::TorqueToPowerKW(double torque, double speed) {
  return torque * 2 * std::numbers::pi * speed / 60000.0;
}

double CDetailsAssistent::PowerToTorque(double powerKW, double speed) {
  if (speed <= 0) return 0;
  return powerKW * 60000.0 / (speed * 2 * std::numbers::pi);
}

namespace {

// One attribute of the short description: a blank, the name and the value in double quotes.
void WriteShortDescriptionAttribute(std::ostream& out, const char* name, const CLunexString& value) {
  out << ' ' << name << "=\"" << CQNSirrXMLManager::EscapeStoreText(value) << '"';
}

}  // namespace

void WriteShortDescriptionLine(std::ostream& out, const CLunexString& indent,
                               const CDetailsAssistent& assistant) {
  out << indent << "<ShortDescription";
  WriteShortDescriptionAttribute(out, "MotorSeries", assistant.GetSeries());
  WriteShortDescriptionAttribute(out, "Motor", assistant.GetMotorType());
  WriteShortDescriptionAttribute(out, "Controller", assistant.GetControllerType());
  WriteShortDescriptionAttribute(out, "Cooling", assistant.GetCoolingText());
  WriteShortDescriptionAttribute(out, "AdditionalComponents", assistant.GetAdditionalComponent());
  out << " ></ShortDescription>\n";
}
