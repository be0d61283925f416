// AMainDriveDetailsAssistent.h - what the details pages of the main-drive families (S1 and main
// spindle) share: the main drive data, the frame of the motor data with cooling, SB and the
// holding brake, the direct selection's working points, the first four rows of the report's drive
// description, the curve check boxes and the workbook without table rows or summary.
//
// A family gives its keys (family code, characteristic text, axis titles, legend, export kind)
// and its catalogue lines: the motor-data lines as a table of names and the rows of the drive
// description after the common ones. Neither family has calculated values, load points or a
// detailed workbook: these drives are chosen by the user's own working points.
#pragma once

#include <span>

#include "catalogue/objects/CQNTechvalue.h"
#include "results/export/ARotativeExcelXMLExporter.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"

// The keys by which the two families' pages differ.
struct SMainDriveDetailsKeys {
  int familyCode;                 // 3 S1, 2 main spindle
  const char* characteristicKey;  // the title's family word
  const char* xLabelKey;          // the speed axis
  const char* powerLabelKey;      // the speed-power diagram's y axis
  const char* torqueLabelKey;     // the speed-torque diagram's y axis
  EDetailsLegend legend;
};

// One motor-data value line: the drive's value of the first name, else of the second (null: the
// first alone).
struct SMainDriveMotorLine {
  const char* id;
  const char* textKey;
  const char* name;
  const char* fallbackName;
  const char* unitKey;
};

class AMainDriveDetailsAssistent : public CDetailsAssistent {
public:
  explicit AMainDriveDetailsAssistent(const SMainDriveDetailsKeys& keys) : m_keys(keys) {}

  int GetExportKind() const override { return m_keys.familyCode; }
  // The family's details code: the same number.
  int GetFamilyCode() const { return m_keys.familyCode; }
  // The translations of the family's x title and its power or torque y title.
  void GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) override;
  // The page's box of the curve: CURVE_MMAX / MKB / MCONT / MD_MOTOR _CHECKED for torque,
  // CURVE_PMAX / PKB / PCONT / PD_MOTOR _CHECKED for power.
  bool ShowMaxCurve(bool power) override;
  bool ShowKBCurve(bool power) override;
  bool ShowContCurve(bool power) override;
  bool ShowMotorContCurve(bool power) override;
  // The family's legend through the installed presentation.
  void DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect) override;
  // Whether the motor belongs to a special motor family; false here.
  virtual bool IsSpecialMotorFamily() const { return false; }

  // Seven lines from the title "DID_MAIN_DRIVE_DATA_TITLE" to "DID_FREQUENCY"; nothing without
  // drive or filter.
  void AddMainDataLines(DetailsLineList& lines) override;
  // The family's catalogue lines, cooling and SB, with a filter the over-temperature and the
  // brake's inertia and torque; always ends with a spacer (alone without a drive).
  void AddMotorDataLines(DetailsLineList& lines) override;
  // In the direct selection the title "DID_WORKING_POINTS" and the user's working points; in a
  // motor search nothing.
  void AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) override;

  // The report block "Selected Drive": for the simulated drive one row (motor type, controller),
  // else the four common rows and the family's; false, nothing written, without drive or filter.
  [[nodiscard]] bool WriteDriveDescription(DetailsRows& rows) override;

  // The brake's inertia (unit "69") and torque (unit "37"): the drive's selected brake, else the
  // one the filter's holding-brake option finds for the motor at a torque of 0, else 0.
  void GetBrakeValues(CQNTechvalue& inertia, CQNTechvalue& torque) const;

protected:
  // The family's motor-data value lines, in order.
  virtual std::span<const SMainDriveMotorLine> GetMotorLines() const = 0;
  // The description rows after the fourth, for a drive and a filter that both exist.
  virtual void AppendFamilyDescriptionRows(DetailsRows& rows) const = 0;

  // The drive's value of the name as text; "" without a drive.
  CLunexString DriveText(const char* name) const;
  // The text, a blank and the translated unit key.
  static CLunexString WithUnit(const CLunexString& text, const char* unitKey);
  // The brake values as numbers without unit in units "69" and "37".
  CLunexString BrakeInertiaText() const;
  CLunexString BrakeTorqueText() const;
  // The translation of "UEBERTEMPERATUR_" and the filter's over-temperature class.
  CLunexString OverTemperatureText() const;
  // The reduced curve up to "n0" in the torque diagram: (0, base), (n0, base), (n0, upper) with
  // the upper value the first of the names the drive has (else the base), unless it is at most
  // the base; false in the power diagram (nothing touched) and without a drive.
  [[nodiscard]] bool GetStandstillCurve(CurvePointList& points, bool power, const char* baseName,
                                        const char* upperName, const char* fallbackName) const;

private:
  const SMainDriveDetailsKeys& m_keys;
};

// The main drives' workbook: the sheet "Details" with the rotative header row and no rows, no
// summary sheet, and the rotative legend sheet.
class AMainDriveExcelXMLExporter : public ARotativeExcelXMLExporter {
public:
  using ARotativeExcelXMLExporter::ARotativeExcelXMLExporter;

  // No table: the rows emptied, false.
  [[nodiscard]] bool GetTableRows(int& columnCount, SpreadsheetRows& rows) override;
  // Nothing.
  void WriteSummarySheet(CLunexString& out) override;
};
