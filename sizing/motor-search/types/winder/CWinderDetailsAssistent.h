// CWinderDetailsAssistent.h - the details page of a winder's S1 drive: the S1 page with the
// winder's calculated values for the minimal and the maximal roll diameter, the report rows of
// those values, the two diameters' working and effective points in the diagram, and the winder's
// workbook with one row of torques, speeds and accelerations per diameter.
//
// Values come from the winder's search data and the drive's cache in them, the minimal diameter
// first. In the direct selection the S1 page's lines and points stand.
#pragma once

#include "motor-search/types/s1/CS1DetailsAssistent.h"

class CWinderTechnicalSearchData;
class CWinderTechnicalSearchDataCache;

class CWinderDetailsAssistent : public CS1DetailsAssistent {
public:
  // From "DID_CALCULATED_VALUES_TITLE" with the utilisation, the web's mass and the shaft's
  // inertia, then per diameter its title, the wound mass, the roll's and the web's inertia and
  // the motor speed, and with details and the drive's cache the inertia ratio and the three
  // resulting torques. Nothing without winder search data from a motion profile.
  void AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) override;
  // The report block "Computed Drive Data": the utilisation rows, then "MBahn"/"JMech" and per
  // diameter a "**TITLE**" row and four rows of two label-value pairs. False, nothing written,
  // without a drive or winder search data; without the drive's cache the motor-dependent cells
  // stay empty.
  [[nodiscard]] bool WriteCalculatedValues(DetailsRows& rows) override;
  // The report of the family key "WINDER".
  CLunexString GetPrintoutMode() const override { return "WINDER"; }
  // A CWinderExcelXMLExporter; null when drive, filter or search data is missing.
  [[nodiscard]] ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData,
                                                           CBaseController* profileController) override;
  // (N, |MResult_acc|) and (N, |MResult_dec|) of the minimal, then of the maximal diameter, as
  // powers in kW with the power flag. False without search data from a motion profile or cache.
  [[nodiscard]] bool GetWorkingPoints(CurvePointList& points, bool power) override;
  // (N, |MResult_cont|) of both diameters; false in the direct selection.
  [[nodiscard]] bool GetEffectivePoint(CurvePointList& points, bool power) override;

private:
  CWinderTechnicalSearchData* GetWinderData() const;
  CWinderTechnicalSearchDataCache* GetWinderCache() const;
  // "Ratio JLoad / JMotorJBrake" with a holding brake asked for, else "Ratio JLoad / JMotor".
  const char* RatioKey() const;
  void AddDiameterLines(DetailsLineList& lines, bool minimal, bool withMotorValues) const;
  void AppendDiameterRows(DetailsRows& rows, bool minimal) const;
  // The two points of each diameter from the named values.
  [[nodiscard]] bool FillPoints(CurvePointList& points, bool power, bool effective);
};

// The winder's workbook: the sheet "Details" with fifteen columns and one row per diameter, an
// empty "Zusammenfassung" and the legend of the kind "WICKLER".
class CWinderExcelXMLExporter : public CS1ExcelXMLExporter {
public:
  using CS1ExcelXMLExporter::CS1ExcelXMLExporter;

  // Columns, the header row and the minimal and maximal rows that BuildDiameterRow gives.
  void WriteDetailsSheet(CLunexString& out) override;
  // The sheet without rows.
  void WriteSummarySheet(CLunexString& out) override;
  // Columns 180 and 500 wide and the rows of the legend "WICKLER".
  void WriteLegendSheet(CLunexString& out) override;
  // The fifteen titles "Durchmesser" to "a_dec_2" in a row 36 high.
  void WriteTableHeader(CLunexString& out) override;
  // One diameter's 15 cells, numbers in the units the search data and cache hold them in; false,
  // rows empty, without winder search data or the drive's cache. columnCount is 15.
  [[nodiscard]] bool BuildDiameterRow(int& columnCount, SpreadsheetRows& rows, bool minimal) const;
};
