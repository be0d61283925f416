// CS1DetailsAssistent.h - the details page of a drive with an S1 motor (continuous curve "Md",
// short-time curves of 10 s and 60 s), as the direct selection's S1 list opens it
// ("IDD_DETAILS_S1"), and its workbook.
#pragma once

#include "motor-search/types/s1/AMainDriveDetailsAssistent.h"

class CS1DetailsAssistent : public AMainDriveDetailsAssistent {
public:
  static constexpr int kFamilyCode = 3;

  CS1DetailsAssistent();

  // The report of the family key "S1".
  CLunexString GetPrintoutMode() const override { return "S1"; }

  // A CS1ExcelXMLExporter over the four; null when drive, filter or search data is missing.
  // Owned by the caller.
  [[nodiscard]] ABaseExcelXMLExporter* CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                           ABaseTechnicalSearchData* searchData,
                                                           CBaseController* profileController) override;
  // (0, Mkb0), (n0, Mkb0), (n0, Mkz(60s) else Mkz60s) unless that is at most Mkb0; never in the
  // power diagram.
  [[nodiscard]] bool GetReducedKBCurve(CurvePointList& points, bool power) override;
  // The same with Md0 and Md (else Mdn1).
  [[nodiscard]] bool GetReducedContCurve(CurvePointList& points, bool power) override;
  // No effective point: false, the points untouched.
  [[nodiscard]] bool GetEffectivePoint(CurvePointList& points, bool power) override;

protected:
  // n1, Mkz(10s), Mkz(60s), Mdn1 and J (else JM).
  std::span<const SMainDriveMotorLine> GetMotorLines() const override;
  // Speed and torques, inertias, SB, over-temperature and brake: rows 5 to 9.
  void AppendFamilyDescriptionRows(DetailsRows& rows) const override;
};

class CS1ExcelXMLExporter : public AMainDriveExcelXMLExporter {
public:
  using AMainDriveExcelXMLExporter::AMainDriveExcelXMLExporter;
};

// A new S1 details assistant, as the direct selection's list "S1" creates it; owned by the caller.
[[nodiscard]] CDetailsAssistent* CreateS1DetailsAssistant();
