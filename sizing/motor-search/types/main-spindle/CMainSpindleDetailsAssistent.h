// CMainSpindleDetailsAssistent.h - the details page of a main-spindle drive (curves "Mmax", "Mkb"
// and "Md"), as the direct selection's main-spindle list opens it ("IDD_DETAILS_MAIN_SPINDLE"),
// and its workbook. It follows the S1 page; its diagram has no standstill segments.
#pragma once

#include "motor-search/types/s1/AMainDriveDetailsAssistent.h"

class CMainSpindleDetailsAssistent : public AMainDriveDetailsAssistent {
public:
  static constexpr int kFamilyCode = 2;
  // The motor family whose motors are special: a motor text holding it anywhere.
  static constexpr const char* kSpecialMotorFamily = "JQD";

  CMainSpindleDetailsAssistent();

  // The drive's motor text contains "JQD" (exactly, anywhere); false without a drive.
  bool IsSpecialMotorFamily() const override;
  // The report of the family key "MAIN_SPINDLE".
  CLunexString GetPrintoutMode() const override { return "MAIN_SPINDLE"; }
  // A CMainSpindleExcelXMLExporter over the four; null when drive, filter or search data is
  // missing. Owned by the caller.
  [[nodiscard]] ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData,
                                                           CBaseController* profileController) override;
  // No effective point: the points emptied unless the axis is in the direct selection; false.
  [[nodiscard]] bool GetEffectivePoint(CurvePointList& points, bool power) override;

protected:
  // Nmax, Md, Pd, Mmax, Pmax, Mkb, Pkb and ED.
  std::span<const SMainDriveMotorLine> GetMotorLines() const override;
  // Speed, torques and powers, ED, SB, brake and over-temperature: rows 5 to 10.
  void AppendFamilyDescriptionRows(DetailsRows& rows) const override;
};

class CMainSpindleExcelXMLExporter : public AMainDriveExcelXMLExporter {
public:
  using AMainDriveExcelXMLExporter::AMainDriveExcelXMLExporter;
};

// A new main-spindle details assistant, as the direct selection's list "MAIN_SPINDLE" creates
// it; owned by the caller.
[[nodiscard]] CDetailsAssistent* CreateMainSpindleDetailsAssistant();
