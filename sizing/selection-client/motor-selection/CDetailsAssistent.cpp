// CDetailsAssistent.cpp - the references, the drive's texts, the page's events, lines and
// pictures.
#include "selection-client/motor-selection/CDetailsAssistent.h"

#include <exception>
#include <numbers>
#include <ostream>
#include <utility>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IMotorSelection.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"
#include "selection-client/search/ABaseSearchData.h"

namespace {

// The function's static is the one slot that both the getter and the setter below work on, which
// is why a reference to the pointer is returned. It is null until a presentation is set, and
// nothing here deletes it.
IDetailsPresentation*& InstalledDetailsPresentation() {
  static IDetailsPresentation* presentation = nullptr;
  return presentation;
}

constexpr const char* kDetailsKeys = "DLGDATA.DLGVARS.IDD_DETAILS.";
constexpr const char* kEmptyPicture = "/QNImages/leer.gif";
// AddDCBusLines prints the fixed text "[kW]" beside numbers converted to this unit, so the two
// must change together.
constexpr const char* kDCBusPowerUnit = "49";
constexpr const char* kDCBusEnergyUnit = "118";
// The drive's DC-bus values start at this value in their unit until the DC-bus calculation sets
// them; only a value above it is shown.
constexpr double kDCBusNotComputed = -1.0;

CLunexString DetailsKey(const CLunexString& session, const char* name) {
  return JoinStoreKey(session, CLunexString(kDetailsKeys) + name);
}

const char* BoolText(bool on) { return on ? "true" : "false"; }

bool IsDCBusValuePresent(const CQNTechvalue& value, const char* unit) {
  // The comparison is strict and made in the given unit: -1 counts as absent, while 0 is a
  // computed result and is shown.
  return value.GetValue(unit) > kDCBusNotComputed;
}

// The number in the unit, written with that unit's display format, without unit text.
CLunexString DCBusNumberText(const CQNTechvalue& value, const char* unit) {
  // The conversion works on a copy because the drive's own value must keep its unit for later
  // readers.
  CQNTechvalue converted(value);
  converted.SetUnit(unit);
  return FormatTechValueText(converted, GetUnitFormatTable(), false, false);
}

DetailsLine DCBusLine(const char* id, const char* key, const CLunexString& value, const CLunexString& unit) {
  // Number and unit stay in separate fields of the line, unlike the row cells below, which join
  // them into one text.
  return DetailsLine{kDetailsLineStyleValue, id, Translate(key), value, unit};
}

// A row cell pair: the translated key, then the number in the unit's display format, a blank and
// the unit text.
void AppendDCBusCells(std::vector<CLunexString>& row, const char* key, const CQNTechvalue& value,
                      const char* unit) {
  // An absent value adds neither key nor number, so a row holds complete pairs or stays empty, and
  // WriteDCBusValues drops the empty ones.
  if (!IsDCBusValuePresent(value, unit)) return;
  CQNTechvalue converted(value);
  converted.SetUnit(unit);
  row.push_back(Translate(key));
  row.push_back(FormatTechValueText(converted, GetUnitFormatTable(), false, false) + " " +
                converted.GetUnitText());
}

// The argument is already a percentage and is not scaled: 87.456 gives "87.46". Callers add the
// "[%]" themselves.
CLunexString PercentText(double percent) { return CLunexString().Format("%.2f", percent); }

}  // namespace

IDetailsPresentation* GetDetailsPresentation() { return InstalledDetailsPresentation(); }
void SetDetailsPresentation(IDetailsPresentation* presentation) {
  // Setting null is allowed: the page then shows the empty pictures and both export buttons are
  // hidden.
  InstalledDetailsPresentation() = presentation;
}

CLunexString CDetailsAssistent::GetCoolingText() const {
  if (m_drive == nullptr) return CLunexString();
  if (m_drive->IsSimulated()) return Translate("DRIVE_WITHOUT");
  CLunexString key;
  // The enumeration's number becomes part of the translation key, so a cooling value of 2 looks up
  // "COOLING_2". Renumbering the enumeration would silently select other texts.
  key.Format("COOLING_%d", static_cast<int>(m_drive->GetSettings().cooling));
  return Translate(key);
}

void CDetailsAssistent::Init(CDrive* drive, CAxisDesignController* axis, ABaseFilter* filter,
                             ABaseTechnicalSearchData* searchData) {
  // The axis is set here and left alone by Reinit, so a change of drive, filter or search data
  // keeps the axis already given.
  m_axis = axis;
  Reinit(drive, filter, searchData);
}

void CDetailsAssistent::Reinit(CDrive* drive, ABaseFilter* filter, ABaseTechnicalSearchData* searchData) {
  m_drive = drive;
  m_filter = filter;
  m_searchData = searchData;
}

bool CDetailsAssistent::HasMotionProfile() const {
  return m_searchData != nullptr && m_searchData->MotionProfileFlag();
}

bool CDetailsAssistent::OnDialogEvent(bool& handled, const CLunexString& session, const CLunexString& event,
                                      const CLunexString& /*dialog*/) {
  bool refresh = true;
  // The refresh answer of HandleEvent is dropped here; the caller learns only the handled flag,
  // and the return value is true for every event.
  handled = HandleEvent(refresh, session, event);
  return true;
}

bool CDetailsAssistent::HandleEvent(bool& refresh, const CLunexString& session, const CLunexString& event) {
  refresh = true;
  if (event == "INIT") {
    SetErrorMessage(session, "");
    SetStoreText(DetailsKey(session, "DETAILS_DIAGRAMS_TAB"), "IDC_SPEED_TORQUE_DIAGRAM_HEADER");
    SetStoreText(DetailsKey(session, "HIDE_CPM"), "true");
    SetStoreText(DetailsKey(session, "HIDE_VORSCHUBTABELLE"), "true");
    WriteExportFlags(session);
    // Download links from an earlier export are removed, so a newly opened page offers none until
    // an export in this session calls OfferDownload.
    CQNSStore::RemoveIfPresent(DetailsKey(session, "EXPORT_FILE"));
    CQNSStore::RemoveIfPresent(DetailsKey(session, "EXPORT_FILE_NAME"));
    SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.REPORT_PDF"), "");
    SetDiagramImages(session);
    FillDetails(session);
  } else if (event == "IDC_EXPORT_EXCEL_BUTTON") {
    // A failed export has said why in the log and offers no link.
    (void)ExportCsv(session);
  } else if (event == "IDC_DETAILAUSDRUCK_EXCEL_BUTTON") {
    (void)ExportExcelXml(session);
  } else if ((event == "IDC_DRUCKEN_BUTTON" || event == "IDC_DRUCKANSICHT_BUTTON") && m_axis != nullptr) {
    // A failed printout has said why in the log and offers no link.
    (void)(event == "IDC_DRUCKEN_BUTTON" ? m_axis->Print(GetMainWindowOrDesktop())
                                         : m_axis->PrintPreview(GetMainWindowOrDesktop()));
  } else if (event.find("_CHECKED") != CLunexString::npos) {
    refresh = true;
    // The event name may carry "_CHECKED" at any position. Both pictures are drawn again, but the
    // text lines stay as the last INIT wrote them.
    SetDiagramImages(session);
  }
  // Unknown events and failed exports also end here, so they count as handled too.
  return true;
}

void CDetailsAssistent::WriteExportFlags(const CLunexString& session) {
  // The page is the user's only window: where the program would write an export beside the
  // catalogue, it offers the file as a download instead, under the same conditions.
  const bool direct = m_axis != nullptr && m_axis->IsDirectSelection();
  IDetailsPresentation* presentation = GetDetailsPresentation();
  const bool csv = direct && presentation != nullptr;
  // The two exports exclude each other: direct selection can offer only the CSV file, any other
  // selection only the workbook. The null test must stay ahead of the calls on the presentation,
  // since the chain stops at the first false condition.
  const bool workbook = !direct && presentation != nullptr && presentation->IsDetailedPrintoutAllowed() &&
                        HasMotionProfile() && presentation->HasWorkbookExporter(*this);
  // The store keeps hide flags, so the conditions are inverted: an available CSV export writes
  // "false".
  SetStoreText(DetailsKey(session, "HIDE_EXPORT_EXCEL"), BoolText(!csv));
  SetStoreText(DetailsKey(session, "HIDE_DETAILAUSDRUCK"), BoolText(!workbook));
}

void CDetailsAssistent::OfferDownload(const CLunexString& session, const CLunexString& file,
                                      const CLunexString& extension) {
  // Called only after the file has been written, because these two entries are what turn it into a
  // link. Without a presentation the URL also serves as the offered name.
  SetStoreText(DetailsKey(session, "EXPORT_FILE"), MakeTempUrl(file));
  IDetailsPresentation* presentation = GetDetailsPresentation();
  SetStoreText(
      DetailsKey(session, "EXPORT_FILE_NAME"),
      presentation != nullptr ? presentation->GetExportFileName(*this, extension) : MakeTempUrl(file));
}

bool CDetailsAssistent::ExportExcelXml(const CLunexString& session) {
  IDetailsPresentation* presentation = GetDetailsPresentation();
  if (presentation == nullptr || m_drive == nullptr) return false;
  const CLunexString file = MakeTempFileName("xls");
  // An empty temporary name ends the attempt before the exporter runs. On either failure
  // OfferDownload is skipped, so the store gets no link to a file that was not written.
  if (file.IsEmpty() || !presentation->ExportWorkbook(*this, file)) {
    QNLogTrace::GetInstance().GetStream() << "CDetailsAssistent::ExportExcelXml() no workbook written\n";
    return false;
  }
  OfferDownload(session, file, "xls");
  return true;
}

bool CDetailsAssistent::ExportCsv(const CLunexString& session) {
  IDetailsPresentation* presentation = GetDetailsPresentation();
  if (presentation == nullptr || m_drive == nullptr) return false;
  const CLunexString file = MakeTempFileName("csv");
  // The CSV writer is given the drive itself, hence the null test above; the workbook exporter
  // gets the whole assistant.
  if (file.IsEmpty() || !presentation->WriteCharacteristicLinesCsv(*m_drive, file)) {
    QNLogTrace::GetInstance().GetStream() << "CDetailsAssistent::ExportCsv() no file written\n";
    return false;
  }
  OfferDownload(session, file, "csv");
  return true;
}

void CDetailsAssistent::SetDiagramImages(const CLunexString& session) {
  IDetailsPresentation* presentation = GetDetailsPresentation();
  // The first pass draws speed-torque, the second speed-power, each into its own temporary file. A
  // pass that fails still stores the empty picture, so an earlier drawing does not remain on the
  // page and the other pass is not affected.
  for (const bool power : {false, true}) {
    CLunexString path = kEmptyPicture;
    if (presentation != nullptr) {
      const CLunexString file = MakeTempPngFileName();
      if (!file.IsEmpty() && presentation->DrawDiagram(*this, file, power)) path = MakeTempUrl(file);
    }
    SetStoreText(DetailsKey(session, power ? "SPEED_POWER_IMAGE" : "SPEED_TORQUE_IMAGE"), path);
  }
}

void CDetailsAssistent::FillDetails(const CLunexString& session) {
  DetailsLineList lines;
  // Without axis the list stays empty and the page shows no lines.
  (void)FillLines(lines, kDetailsAllParts);
  // The store is written whatever FillLines returned. If an exception stopped it midway, the lines
  // added before that point are still shown.
  DetailsLineVector vector;
  lines.ToVector(vector);
  WriteDetailsToStore(session, vector);
}

bool CDetailsAssistent::FillLines(DetailsLineList& lines, int flags) {
  if (m_axis == nullptr) return false;
  try {
    // The selection mode decides where the DC-bus lines go: after the motor data for direct
    // selection, after the working points otherwise. With kDetailsMotorData alone, an axis that is
    // not in direct selection therefore gets no DC-bus lines.
    const bool direct = m_axis->IsDirectSelection();
    if (m_drive != nullptr && !m_drive->IsSimulated()) {
      if ((flags & kDetailsMainData) != 0) {
        AddMainDataLines(lines);
        if (m_drive->IsCalculatedWithPreferredTypes()) {
          (void)lines.AddLine(DetailsLine{kDetailsLineStylePlainTitle,
                                          "DID_TITLE_PREFERRED_TYPES",
                                          Translate("MESSAGE_DRIVE_WITH_PREFERRED_TYPES"),
                                          {},
                                          {}});
        }
      }
      if ((flags & kDetailsMotorData) != 0) {
        AddMotorDataLines(lines);
        if (direct) AddDCBusLines(lines);
      }
    }
    if ((flags & kDetailsWorkingPoints) != 0) {
      // kDetailsCalculatedValues has no effect by itself; it is only passed on when
      // kDetailsWorkingPoints is set as well.
      AddWorkingPointLines(lines, (flags & kDetailsCalculatedValues) != 0);
      if (!direct) AddDCBusLines(lines);
    }
  } catch (const std::exception& error) {
    QNLogTrace::GetInstance().GetStream() << "CDetailsAssistent::FillLines() " << error.what() << "\n";
    return false;
  }
  return true;
}

void CDetailsAssistent::AddDCBusLines(DetailsLineList& lines) {
  if (!HasDrive()) return;
  const CDCBusValues& values = m_drive->GetDCBusValues();
  const CLunexString kilowatt = "[kW]";
  const auto addPower = [&](const char* id, const char* key, const CQNTechvalue& value) {
    if (IsDCBusValuePresent(value, kDCBusPowerUnit))
      (void)lines.AddLine(DCBusLine(id, key, DCBusNumberText(value, kDCBusPowerUnit), kilowatt));
  };
  const auto addTitle = [&] {
    (void)lines.AddLine(DetailsLine{kDetailsLineStyleTitle, "DID_TITLE_ZWK", Translate("Title ZWK"), {}, {}});
  };
  if (m_axis != nullptr && m_axis->IsDirectSelection()) {
    // Direct selection shows just these two values, so both are tested before the title is added;
    // otherwise a heading could stand without any line under it.
    if (!IsDCBusValuePresent(values.pCont, kDCBusPowerUnit) &&
        !IsDCBusValuePresent(values.pZwkRMax, kDCBusPowerUnit))
      return;
    lines.AddEmptyLine();
    addTitle();
    addPower("DID_ZWK_PCONT", "ZWK_PCONT", values.pCont);
    addPower("DID_ZWK_RMAX", "ZWK_RMAX", values.pZwkRMax);
    lines.AddEmptyLine();
    return;
  }
  // In this mode the title is added before any value is tested, so it appears even when no DC-bus
  // value has been computed.
  lines.AddEmptyLine();
  addTitle();
  addPower("DID_ZWK_PCONT", "ZWK_PCONT", values.pCont);
  addPower("DID_ZWK_PMAX", "ZWK_PMAX", values.pMax);
  addPower("DID_ZWK_RCONT", "ZWK_RCONT", values.pZwkRd);
  addPower("DID_ZWK_RMAX", "ZWK_RMAX", values.pZwkRMax);
  // Presence is tested in the fixed energy unit, but the line shows the number in the value's own
  // unit. Number and unit text both come from that unit and so agree.
  if (IsDCBusValuePresent(values.wZwkMax, kDCBusEnergyUnit)) {
    (void)lines.AddLine(DCBusLine("DID_ZWK_RENERGY", "ZWK_RENERGY",
                                  DCBusNumberText(values.wZwkMax, values.wZwkMax.GetUnit().c_str()),
                                  "[" + values.wZwkMax.GetUnitText() + "]"));
  }
}

bool CDetailsAssistent::WriteBlock(DetailsRows& rows, const CLunexString& blockName) {
  // Block names are matched exactly, including case and blanks. An unknown name returns false and
  // leaves the rows untouched.
  if (blockName == "Selected Drive") return WriteDriveDescription(rows);
  if (blockName == "Computed Drive Data") return WriteCalculatedValues(rows);
  if (blockName == "Detailed Values") return WriteDetailedValues(rows);
  if (blockName == "ZWK") return WriteDCBusValues(rows);
  return false;
}

bool CDetailsAssistent::WriteDCBusValues(DetailsRows& rows) {
  if (m_axis == nullptr || !HasDrive()) return false;
  const CDCBusValues& values = m_drive->GetDCBusValues();
  // The caller may pass rows that already hold other blocks, so success is judged by growth: true
  // means at least one DC-bus row was added.
  const size_t before = rows.size();
  const auto appendRow = [&rows](std::vector<CLunexString>& row) {
    if (!row.empty()) rows.push_back(row);
  };
  if (m_axis->IsDirectSelection()) {
    std::vector<CLunexString> row;
    if (IsDCBusValuePresent(values.pCont, kDCBusPowerUnit)) {
      row.push_back(Translate("ZWK_PCONT"));
      row.push_back(FormatTechValueText(values.pCont, GetUnitFormatTable(), false, false) + " " +
                    values.pCont.GetUnitText());
    }
    AppendDCBusCells(row, "ZWK_RMAX", values.pZwkRMax, kDCBusPowerUnit);
    appendRow(row);
  } else {
    // Each row takes up to two pairs, that is four cells. Missing values close up: without pCont,
    // the pMax pair moves to the front of the first row.
    std::vector<CLunexString> first, second, third;
    AppendDCBusCells(first, "ZWK_PCONT", values.pCont, kDCBusPowerUnit);
    AppendDCBusCells(first, "ZWK_PMAX", values.pMax, kDCBusPowerUnit);
    AppendDCBusCells(second, "ZWK_RCONT", values.pZwkRd, kDCBusPowerUnit);
    AppendDCBusCells(second, "ZWK_RMAX", values.pZwkRMax, kDCBusPowerUnit);
    AppendDCBusCells(third, "ZWK_RENERGY", values.wZwkMax, kDCBusEnergyUnit);
    appendRow(first);
    appendRow(second);
    appendRow(third);
  }
  return rows.size() > before;
}

void CDetailsAssistent::AppendUtilizationRows(DetailsRows& rows, bool linear) const {
  if (m_drive == nullptr || m_drive->IsSimulated()) return;
  // One row carries both utilizations as four cells with the unit inside the number cell. The
  // linear flag changes only the keys, not the numbers; AddUtilizationLines must choose the same
  // keys to keep both outputs alike.
  rows.push_back(
      {Translate(linear ? "AF_FCONT" : "AF_MCONT"), PercentText(m_drive->GetContinuousUtilization()) + " [%]",
       Translate(linear ? "AF_FMAX" : "AF_MMAX"), PercentText(m_drive->GetMaximumUtilization()) + " [%]"});
}

void CDetailsAssistent::AddUtilizationLines(DetailsLineList& lines, bool linear) const {
  if (m_drive == nullptr || m_drive->IsSimulated()) return;
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, linear ? "DID_AF_FCONT" : "DID_AF_MCONT",
                                  Translate(linear ? "AF_FCONT" : "AF_MCONT"),
                                  PercentText(m_drive->GetContinuousUtilization()), "[%]"});
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, linear ? "DID_AF_FMAX" : "DID_AF_MMAX",
                                  Translate(linear ? "AF_FMAX" : "AF_MMAX"),
                                  PercentText(m_drive->GetMaximumUtilization()), "[%]"});
}

CLunexString CDetailsAssistent::GetSeries() const {
  // A simulated drive gets the same text as in GetCoolingText and hides the filter's family. With
  // no drive at all the filter is still asked.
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
  // The list is emptied before false is returned, so a caller that reuses one list does not draw
  // points left from another curve.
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
  // This test also guarantees that m_axis is not null for the call below.
  if (!IsDirectSelection()) return false;
  auto* selection = dynamic_cast<IMotorSelection*>(m_axis->GetMotorSelectionController());
  // The cast gives null when the axis has no selection controller or one that does not implement
  // IMotorSelection; the curve is then left empty.
  if (selection == nullptr) return false;
  std::vector<std::pair<double, double>> working;
  selection->GetWorkingPointsForCurve(working, kind);
  // Speed stays the x value in both diagrams; only y changes, from the value itself to the power
  // computed from it and the speed.
  for (const auto& [speed, value] : working)
    PushBackCurvePoint(speed, power ? TorqueToPowerKW(value, speed) : value, points);
  return !points.empty();
}

bool CDetailsAssistent::IsDirectSelection() const { return m_axis != nullptr && m_axis->IsDirectSelection(); }

bool CDetailsAssistent::IsSessionFlagSet(const CLunexString& key) {
  // A missing key and any text other than exactly "true" both read as false.
  return GetStoreText(SessionKey(key)) == "true";
}

double CDetailsAssistent::TorqueToPowerKW(double torque, double speed) {
  // Torque in Nm and speed in revolutions per minute: 2 * pi / 60 gives the angular speed and a
  // further 1000 turns watts into kilowatts, hence 60000. 10 Nm at 3000 gives about 3.14 kW.
  return torque * 2 * std::numbers::pi * speed / 60000.0;
}

double CDetailsAssistent::PowerToTorque(double powerKW, double speed) {
  // Zero speed would divide by zero, and negative speeds also answer 0, so this reverses
  // TorqueToPowerKW only for positive speeds: 3.14 kW at 3000 gives about 10 Nm again.
  if (speed <= 0) return 0;
  return powerKW * 60000.0 / (speed * 2 * std::numbers::pi);
}

namespace {

// One attribute of the short description: a blank, the name and the value in double quotes.
void WriteShortDescriptionAttribute(std::ostream& out, const char* name, const CLunexString& value) {
  // Only the value is escaped, since translated texts and type names may hold characters with a
  // meaning in XML. The name is written as given and must already be a valid attribute name.
  out << ' ' << name << "=\"" << CQNSirrXMLManager::EscapeStoreText(value) << '"';
}

}  // namespace

void WriteShortDescriptionLine(std::ostream& out, const CLunexString& indent,
                               const CDetailsAssistent& assistant) {
  // All five attributes are written in this order even when their text is empty, as happens for an
  // assistant without drive and filter, so the element has the same form each time.
  out << indent << "<ShortDescription";
  WriteShortDescriptionAttribute(out, "MotorSeries", assistant.GetSeries());
  WriteShortDescriptionAttribute(out, "Motor", assistant.GetMotorType());
  WriteShortDescriptionAttribute(out, "Controller", assistant.GetControllerType());
  WriteShortDescriptionAttribute(out, "Cooling", assistant.GetCoolingText());
  WriteShortDescriptionAttribute(out, "AdditionalComponents", assistant.GetAdditionalComponent());
  out << " ></ShortDescription>\n";
}
