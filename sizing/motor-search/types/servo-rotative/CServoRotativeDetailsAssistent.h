// CServoRotativeDetailsAssistent.h - the details assistant of a drive with a rotary servo motor
// found for a linear load (or chosen in the direct selection's rotary list).
//
// It fills the page's lines (main drive data, motor data with the holding brake, the calculated
// load values, or the direct selection's working points), the printed report's blocks, the
// diagrams' load points, effective point and reduced curves, and creates the family's workbook
// exporter. Load values come from the linear-load search data; motor-dependent values from the
// drive's cache in them, found under the drive's "DRIVE_CACHE_DATA_ID". A drive without cache
// (one read back from a project) shows its catalogue data only.
//
// Page lines carry numbers without unit (the unit is its own column); report rows carry the
// number, a blank and the unit.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

class CLinearLoadTechnicalSearchData;
class CLinearLoadTechnicalSearchDataCache;

class CServoRotativeDetailsAssistent : public CDetailsAssistent {
public:
  // 0: the rotative export settings.
  int GetExportKind() const override { return 0; }
  // The translations of "LABEL_SERVO_ROTATIVE_X" and "LABEL_SERVO_ROTATIVE_Y_POWER" or
  // "LABEL_SERVO_ROTATIVE_Y_TORQUE".
  void GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) override;
  // The page's box of the curve: CURVE_MMAX_CHECKED ... CURVE_MMOTCONT_CHECKED for torque,
  // CURVE_PMAX_CHECKED ... CURVE_PMOTCONT_CHECKED for power.
  bool ShowMaxCurve(bool power) override;
  bool ShowKBCurve(bool power) override;
  bool ShowContCurve(bool power) override;
  bool ShowMotorContCurve(bool power) override;
  // The rotary details legend: maximum, short-time and continuous torque, the effective and the
  // working point.
  void DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect) override;
  // Both pictures, and below each the words that tell its points and reduced curves apart
  // (POINTS_LEGEND_TORQUE, POINTS_LEGEND_POWER; empty in the direct selection, whose points
  // are the user's own).
  void SetDiagramImages(const CLunexString& session) override;

  // Seven lines from the title "DID_MAIN_DRIVE_DATA_TITLE" to "DID_FREQUENCY"; nothing without
  // drive or filter.
  void AddMainDataLines(DetailsLineList& lines) override;
  // The motor's catalogue values, cooling and SB, with a filter the over-temperature and the
  // brake's inertia and torque; always ends with a spacer.
  void AddMotorDataLines(DetailsLineList& lines) override;
  // The direct selection's working points, or the calculated values of the search.
  void AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) override;

  // The report blocks "Selected Drive", "Computed Drive Data" and "Detailed Values"; each
  // answers whether it could be written.
  [[nodiscard]] bool WriteDriveDescription(DetailsRows& rows) override;
  [[nodiscard]] bool WriteCalculatedValues(DetailsRows& rows) override;
  [[nodiscard]] bool WriteDetailedValues(DetailsRows& rows) override;

  // The torque a holding brake must hold: the cache's largest weight torque, else 0 Nm.
  virtual CQNTechvalue CreateEmptyTechValue() const;
  // A CServoRotativeExcelXMLExporter over the four; null when drive, filter or search data is
  // missing. Owned by the caller.
  [[nodiscard]] ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData,
                                                           CBaseController* profileController) override;

  // (0, Mkb0), (n0, Mkb0), (n0, Mkb) unless Mkb is at most Mkb0; never in the power diagram.
  [[nodiscard]] bool GetReducedKBCurve(CurvePointList& points, bool power) override;
  // The same with Md0 and Md.
  [[nodiscard]] bool GetReducedContCurve(CurvePointList& points, bool power) override;
  // Per phase of a search from a motion profile its begin and end point (a higher-order law's
  // point of greatest torque first); false in the direct selection and without cache.
  [[nodiscard]] bool GetWorkingPoints(CurvePointList& points, bool power) override;
  // (NAvg, MEff); false in the direct selection and without cache.
  [[nodiscard]] bool GetEffectivePoint(CurvePointList& points, bool power) override;

protected:
  // The linear-load search data, or null.
  CLinearLoadTechnicalSearchData* GetLinearLoadData() const;
  // The drive's cache in the linear-load search data, or null.
  CLinearLoadTechnicalSearchDataCache* GetLinearLoadCache() const;
  // The brake's inertia (unit "69") and torque (unit "37"): the drive's selected brake, else the
  // one the filter's holding-brake option finds for the motor, else 0.
  void GetBrakeValues(CQNTechvalue& inertia, CQNTechvalue& torque) const;
  // "Ratio JLoad / JMotorJBrake" with the filter's holding-brake option, else
  // "Ratio JLoad / JMotor".
  CLunexString GetRatioKey() const;
  // The ratio line's unit: with a rotary servo filter the translation of "Range" and the
  // filter's range, else the translation of "UNIT_RATIO_JLOAD_JMOTOR".
  CLunexString GetRatioUnit() const;
};
