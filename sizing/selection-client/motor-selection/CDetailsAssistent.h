// CDetailsAssistent.h - the base of the drive-details assistants: the drive, filter, search data
// and axis a details page describes, the page's events, its lines and its two diagram pictures.
//
// Each motor family derives its assistant with the family's lines, curves and exports; the
// selection controllers and the direct selection create one through their factory operations,
// keep it and refresh its references after every new selection. It owns none of them.
//
// The page ("IDD_DETAILS_<kind>", variables below "DLGDATA.DLGVARS.IDD_DETAILS.") is written
// again on every "INIT": its flags, both pictures (new files each time) and the lines array.
// Pictures and exports go through the installed IDetailsPresentation; without one a picture is
// "/QNImages/leer.gif" and no export is offered.
#pragma once

#include <iosfwd>
#include <vector>

#include "foundation/text/CLunexString.h"

class ABaseExcelXMLExporter;
class ABaseFilter;
class ABaseTechnicalSearchData;
class CAxisDesignController;
class CBaseController;
class CDrive;
class DetailsLineList;
class IChartCanvas;
struct ChartRect;

// Rows of the spreadsheet and printout blocks: each a list of cell texts.
using DetailsRows = std::vector<std::vector<CLunexString>>;

// The parts FillLines adds.
inline constexpr int kDetailsMainData = 1;
inline constexpr int kDetailsMotorData = 2;
inline constexpr int kDetailsWorkingPoints = 4;
inline constexpr int kDetailsCalculatedValues = 8;
inline constexpr int kDetailsAllParts = 15;

class CDetailsAssistent {
public:
  CDetailsAssistent() = default;
  CDetailsAssistent(const CDetailsAssistent&) = delete;
  CDetailsAssistent& operator=(const CDetailsAssistent&) = delete;
  virtual ~CDetailsAssistent() = default;

  // The search data's motion-profile flag; false without search data.
  virtual bool HasMotionProfile() const;
  // 0 rotative, 1 linear, 2 main spindle, 3 S1: the export settings. A family overrides it.
  virtual int GetExportKind() const { return 0; }
  // "" without a drive; the translation of "DRIVE_WITHOUT" for the simulated drive; else the
  // translation of "COOLING_<n>" with the cooling number of the drive's settings.
  virtual CLunexString GetCoolingText() const;

  // All four references; the search data may be null.
  void Init(CDrive* drive, CAxisDesignController* axis, ABaseFilter* filter,
            ABaseTechnicalSearchData* searchData);
  // Drive, filter and search data; the axis stays.
  void Reinit(CDrive* drive, ABaseFilter* filter, ABaseTechnicalSearchData* searchData);
  bool HasDrive() const { return m_drive != nullptr; }
  // An event of the family's details page: HandleEvent, the event handled. True.
  [[nodiscard]] virtual bool OnDialogEvent(bool& handled, const CLunexString& session,
                                           const CLunexString& event, const CLunexString& dialog);
  // The page's events; refresh is set to true on entry. Always true: every event is consumed.
  virtual bool HandleEvent(bool& refresh, const CLunexString& session, const CLunexString& event);

  // ---- Exports: a new temporary file offered as the page's download link ----
  // The family's workbook ("IDC_DETAILAUSDRUCK_EXCEL_BUTTON"); false, no link, when it fails.
  [[nodiscard]] virtual bool ExportExcelXml(const CLunexString& session);
  // The drive's characteristic lines ("IDC_EXPORT_EXCEL_BUTTON"); false, no link, when it fails.
  [[nodiscard]] bool ExportCsv(const CLunexString& session);
  // The family's exporter of the drive (owned by the caller); null when an input is missing. A
  // family overrides it.
  [[nodiscard]] virtual ABaseExcelXMLExporter* CreateExcelExporter(CDrive* /*drive*/, ABaseFilter* /*filter*/,
                                                                   ABaseTechnicalSearchData* /*searchData*/,
                                                                   CBaseController* /*profileController*/) {
    return nullptr;
  }

  // ---- The page's pictures and lines ----
  // Both diagrams into new PNG files, their web paths at SPEED_TORQUE_IMAGE and SPEED_POWER_IMAGE
  // ("/QNImages/leer.gif" for a diagram that was not drawn).
  virtual void SetDiagramImages(const CLunexString& session);
  // All parts of the lines into the array DETAILS below the session path.
  void FillDetails(const CLunexString& session);
  // The parts of the flags (kDetails...); false, nothing added, without axis controller.
  [[nodiscard]] virtual bool FillLines(DetailsLineList& lines, int flags);
  // The family's lines; a family overrides them.
  virtual void AddMainDataLines(DetailsLineList& /*lines*/) {}
  virtual void AddMotorDataLines(DetailsLineList& /*lines*/) {}
  virtual void AddWorkingPointLines(DetailsLineList& /*lines*/, bool /*withCalculatedValues*/) {}
  // The DC-bus values as lines: in the direct selection only PCont and PZWKRMax, and nothing
  // when neither is present; otherwise a title always and each present value.
  virtual void AddDCBusLines(DetailsLineList& lines);
  // The DC-bus values as rows of cells (translated key, value text); true when a row was added.
  [[nodiscard]] virtual bool WriteDCBusValues(DetailsRows& rows);

  // ---- The printed report's drive blocks ----
  // The printout mode of the family's report ("S1", "WINDER", ...): the application database
  // gives the blocks and the layout of that mode, else of "COMMON". "COMMON" here.
  virtual CLunexString GetPrintoutMode() const { return "COMMON"; }
  // The rows of the report block of the name: "Selected Drive", "Computed Drive Data",
  // "Detailed Values" or "ZWK" (the DC-bus rows); false for any other name, and false when the
  // family writes nothing for the block.
  [[nodiscard]] virtual bool WriteBlock(DetailsRows& rows, const CLunexString& blockName);
  // The family's rows of the first three blocks; a family overrides them. False, nothing written.
  [[nodiscard]] virtual bool WriteDriveDescription(DetailsRows& /*rows*/) { return false; }
  [[nodiscard]] virtual bool WriteCalculatedValues(DetailsRows& /*rows*/) { return false; }
  [[nodiscard]] virtual bool WriteDetailedValues(DetailsRows& /*rows*/) { return false; }
  // The continuous and maximum utilisation (force keys when linear); nothing for the simulated
  // drive.
  void AppendUtilizationRows(DetailsRows& rows, bool linear) const;
  void AddUtilizationLines(DetailsLineList& lines, bool linear) const;

  // The translation of "DRIVE_WITHOUT" for the simulated drive, else the filter's drive family;
  // "" without a filter.
  CLunexString GetSeries() const;
  // The drive's displayed motor type, its controller ("Regelgeraet") and additional component
  // ("Zusatz"); "" without a drive.
  CLunexString GetMotorType() const;
  CLunexString GetControllerType() const;
  CLunexString GetAdditionalComponent() const;

  CDrive* GetDrive() const { return m_drive; }
  ABaseFilter* GetFilter() const { return m_filter; }
  ABaseTechnicalSearchData* GetSearchData() const { return m_searchData; }
  CAxisDesignController* GetAxisController() const { return m_axis; }

  // The diagrams' curves: what the speed-torque and speed-power diagrams of the details page ask
  // of the family. Speeds in 1/min; torques or forces in the family's units, powers in kW. The
  // answers here are a family's that shows nothing; a family overrides them.
  struct SCurvePoint {
    double x = 0;
    double y = 0;
  };
  using CurvePointList = std::vector<SCurvePoint>;
  // The titles of the x and y axis of the power diagram (power) or of the torque (force)
  // diagram, each with its unit; "" leaves the axis untitled.
  virtual void GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power);
  // Whether the characteristic lines 1 to 4 (maximum, short-time, continuous, continuous of the
  // motor) are drawn in the diagram; families answer the page's curve check boxes.
  virtual bool ShowMaxCurve(bool /*power*/) { return false; }
  virtual bool ShowKBCurve(bool /*power*/) { return false; }
  virtual bool ShowContCurve(bool /*power*/) { return false; }
  virtual bool ShowMotorContCurve(bool /*power*/) { return false; }
  // The family's reduced short-time and continuous curves, its working points of a full search
  // and its effective point; each empties the points and answers whether it filled any.
  [[nodiscard]] virtual bool GetReducedKBCurve(CurvePointList& points, bool power);
  [[nodiscard]] virtual bool GetReducedContCurve(CurvePointList& points, bool power);
  [[nodiscard]] virtual bool GetWorkingPoints(CurvePointList& points, bool power);
  [[nodiscard]] virtual bool GetEffectivePoint(CurvePointList& points, bool power);
  // The direct selection's working points against the maximum (kind 2), short-time (3) or
  // continuous (4) characteristic, as its motor selection holds them, in kW for the power
  // diagram; the points emptied first, false outside the direct selection and without points.
  [[nodiscard]] virtual bool GetDirectSelectionPoints(CurvePointList& points, int kind, bool power);
  // The legend of the diagram curves drawn into the rectangle of the canvas, for the printed
  // report; a family names its legend, the presentation installed draws it. Nothing here.
  virtual void DrawCurveLegend(IChartCanvas& /*canvas*/, const ChartRect& /*rect*/) {}
  // The axis's motor selection is the direct selection; false without an axis.
  bool IsDirectSelection() const;
  // The text under the served session's path and the key is "true".
  static bool IsSessionFlagSet(const CLunexString& key);
  static void PushBackCurvePoint(double x, double y, CurvePointList& points) { points.push_back({x, y}); }
  // torque · 2π · speed / 60000: Nm at 1/min in kW.
  static double TorqueToPowerKW(double torque, double speed);
  // power · 60000 / (speed · 2π): kW at 1/min in Nm; 0 at a speed of 0 or below.
  static double PowerToTorque(double powerKW, double speed);

private:
  // The page's export flags of "INIT".
  void WriteExportFlags(const CLunexString& session);
  // Offers the written file as the page's download (EXPORT_FILE, EXPORT_FILE_NAME).
  void OfferDownload(const CLunexString& session, const CLunexString& file, const CLunexString& extension);

  CDrive* m_drive = nullptr;
  ABaseFilter* m_filter = nullptr;
  ABaseTechnicalSearchData* m_searchData = nullptr;
  CAxisDesignController* m_axis = nullptr;
};

// The assistant's ShortDescription element as one line: the indent, "<ShortDescription", the
// attributes MotorSeries, Motor, Controller, Cooling and AdditionalComponents with their values
// escaped for XML (catalogue texts may hold quotes, '<' and '&'), " ></ShortDescription>" and
// a line end.
void WriteShortDescriptionLine(std::ostream& out, const CLunexString& indent,
                               const CDetailsAssistent& assistant);
