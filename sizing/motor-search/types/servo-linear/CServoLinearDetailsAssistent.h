// CServoLinearDetailsAssistent.h - the details assistant of a drive with a linear servo motor.
//
// It fills the page's lines (main drive data with the number of primary parts and the secondary
// part's length, the motor's forces and moved part, the calculated values of the search or the
// direct selection's working points), the printed report's blocks, and the force-speed
// diagram's standstill curves, working points and effective point. Load values come from the
// linear-drive search data; the motor-dependent forces from the drive's cache in them, found
// under the drive's "DRIVE_CACHE_DATA_ID". A drive without cache (one read back from a project)
// shows its catalogue data only. A search from the quick profile shows the forces of its phase
// kinds instead of the profile's detailed values.
//
// Page lines carry numbers without unit (the unit is its own column); report rows carry the
// number, a blank and the unit. Speeds are shown in m/min ("21"), forces in N ("33").
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

class CLinearDriveTechnicalSearchData;
class CLinearDriveTechnicalSearchDataCache;
class CMotorSelectionController;

class CServoLinearDetailsAssistent : public CDetailsAssistent {
public:
  // 1: the linear export settings.
  int GetExportKind() const override { return 1; }
  // The translations of "LABEL_SERVO_LINEAR_X" and "LABEL_SERVO_LINEAR_Y"; no power diagram, so
  // its y title is empty.
  void GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) override;
  // The page's boxes CURVE_FMAX_CHECKED, CURVE_FKB_CHECKED and CURVE_FCONT_CHECKED; never in
  // the power diagram, and the motor's own continuous curve never.
  bool ShowMaxCurve(bool power) override;
  bool ShowKBCurve(bool power) override;
  bool ShowContCurve(bool power) override;
  // The linear details legend: maximum, short-time and continuous force, the effective and the
  // working point.
  void DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect) override;
  // The one force-speed diagram into a new PNG file, its web path at SPEED_TORQUE_IMAGE
  // ("/QNImages/leer.gif" when it was not drawn), and below it, in a search, what its points are
  // (a motion profile's phases or a quick profile's phase kinds).
  // A linear motor has no power diagram.
  void SetDiagramImages(const CLunexString& session) override;

  // From the title "DID_MAIN_DRIVE_DATA_TITLE" to the controller, the main voltage and, when
  // the drive has one, its mounting; nothing without drive or filter.
  void AddMainDataLines(DetailsLineList& lines) override;
  // The motor's speed and forces, SB and, in a search, the mass of its moving part; always ends
  // with a spacer.
  void AddMotorDataLines(DetailsLineList& lines) override;
  // The direct selection's working points, or the calculated values of the search.
  void AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) override;

  // The report blocks "Selected Drive", "Computed Drive Data" and "Detailed Values"; each
  // answers whether it could be written.
  [[nodiscard]] bool WriteDriveDescription(DetailsRows& rows) override;
  [[nodiscard]] bool WriteCalculatedValues(DetailsRows& rows) override;
  [[nodiscard]] bool WriteDetailedValues(DetailsRows& rows) override;

  // A CServoLinearExcelXMLExporter over the four; null when drive, filter or search data is
  // missing. Owned by the caller.
  [[nodiscard]] ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData,
                                                           CBaseController* profileController) override;

  // (0, Fkb0), (v0, Fkb0), (v0, Fkb) unless Fkb is at most Fkb0; never in the power diagram.
  [[nodiscard]] bool GetReducedKBCurve(CurvePointList& points, bool power) override;
  // The same with Fd0 and Fd.
  [[nodiscard]] bool GetReducedContCurve(CurvePointList& points, bool power) override;
  // Per cache phase of a motion profile its begin and end point (a higher-order law's point of
  // greatest force first); of a quick profile its five phase kinds at their speeds. False in the
  // direct selection and without cache.
  [[nodiscard]] bool GetWorkingPoints(CurvePointList& points, bool power) override;
  // (VAvg, FEff); false in the direct selection and without cache.
  [[nodiscard]] bool GetEffectivePoint(CurvePointList& points, bool power) override;

  // force ("33") x speed ("20") / 60000 in unit "49".
  static CQNTechvalue GetPower(const CQNTechvalue& force, const CQNTechvalue& speed);

protected:
  // The motor-selection controller of the axis, or null.
  virtual CMotorSelectionController* GetSelectionController() const;

private:
  CLinearDriveTechnicalSearchData* GetLinearData() const;
  CLinearDriveTechnicalSearchDataCache* GetLinearCache() const;
  // The moving load mass and the moving part of the drive's motor, "28".
  CQNTechvalue GetTotalMass() const;
  CLunexString GetTotalMassText() const;
  // The travel of the search's phases plus the primary length (twice it side by side), in
  // whole secondary segments ("3").
  CQNTechvalue GetSecondaryPartLength() const;
  // The motor's primary mass ("28"), secondary mass per length ("82") and primary length ("4").
  void ReadMotorParts(CQNTechvalue& primaryMass, CQNTechvalue& secondaryMass,
                      CQNTechvalue& primaryLength) const;
  bool IsPrimaryPartMoving() const;
  // The controller's "MID_PARTS_NUMBER", 1 when it is not above 0.
  int GetNumberOfPrimaryParts() const;
  // The copper loss at the effective force ("47"): the DC-bus calculator's cached loss power.
  CQNTechvalue GetCopperLoss() const;
};

// The details assistant of the direct selection's list "LINEAR", owned by the caller.
[[nodiscard]] CDetailsAssistent* CreateServoLinearDetailsAssistant();
