// CS1DetailsAssistent.cpp - the S1 drive's catalogue lines, description rows and standstill
// curves.
#include "motor-search/types/s1/CS1DetailsAssistent.h"

#include <array>

#include "mechanics/framework/PageUtilities.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/data/CDrive.h"

namespace {

// The base class keeps only a reference to this table, so it must outlive every assistant; a
// temporary or local table would leave that reference dangling.
constexpr SMainDriveDetailsKeys kS1Keys = {CS1DetailsAssistent::kFamilyCode,
                                           "CHARACTERISTIC_S1",
                                           "LABEL_S1_X",
                                           "LABEL_S1_Y_POWER",
                                           "LABEL_S1_Y_TORQUE",
                                           EDetailsLegend::S1};

// The order here is the order of the lines on the page. Columns are line id, text key, attribute
// name, second attribute name and unit key; only the inertia has a second name.
constexpr std::array<SMainDriveMotorLine, 5> kS1MotorLines = {{
    {"DID_N1", "N1", "n1", nullptr, "UNIT_NMAX"},
    {"DID_MKZ10S", "MKZ10S", "Mkz(10s)", nullptr, "UNIT_MD"},
    {"DID_MKZ60S", "MKZ60S", "Mkz(60s)", nullptr, "UNIT_MD"},
    {"DID_MDN", "Md", "Mdn1", nullptr, "UNIT_MD"},
    {"DID_JMOTOR", "JMotor", "J", "JM", "UNIT_JMOTOR"},
}};

}  // namespace

CS1DetailsAssistent::CS1DetailsAssistent() : AMainDriveDetailsAssistent(kS1Keys) {}

ABaseExcelXMLExporter* CS1DetailsAssistent::CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                                ABaseTechnicalSearchData* searchData,
                                                                CBaseController* profileController) {
  // The profile controller is not tested and may reach the exporter as null.
  if (drive == nullptr || filter == nullptr || searchData == nullptr) return nullptr;
  return new CS1ExcelXMLExporter(drive, filter, searchData, profileController);
}

// Mkb0 is the flat part up to n0, the 60 s value the top of the step. With Mkb0 = 40 and Mkz(60s)
// = 60 the curve rises at n0 from 40 to 60; with Mkz(60s) = 40 there is none.
bool CS1DetailsAssistent::GetReducedKBCurve(CurvePointList& points, bool power) {
  return GetStandstillCurve(points, power, "Mkb0", "Mkz(60s)", "Mkz60s");
}

bool CS1DetailsAssistent::GetReducedContCurve(CurvePointList& points, bool power) {
  return GetStandstillCurve(points, power, "Md0", "Md", "Mdn1");
}

bool CS1DetailsAssistent::GetEffectivePoint(CurvePointList& /*points*/, bool /*power*/) { return false; }

// The returned span only points into the static table, so it stays valid after the call.
std::span<const SMainDriveMotorLine> CS1DetailsAssistent::GetMotorLines() const { return kS1MotorLines; }

void CS1DetailsAssistent::AppendFamilyDescriptionRows(DetailsRows& rows) const {
  // Dereferenced without a test because WriteDriveDescription returns early when drive or filter
  // is missing; any other caller has to ensure the same.
  const CDrive& drive = *GetDrive();
  rows.push_back({Translate("N1"), WithUnit(DriveText("n1"), "UNIT_NMAX"), Translate("Md"),
                  WithUnit(DriveText("Mdn1"), "UNIT_MD")});
  // Uses the same J, else JM, order as the motor-data table; keep both alike, or page and report
  // could show different inertias.
  rows.push_back({Translate("MKZ10S"), WithUnit(DriveText("Mkz(10s)"), "UNIT_MD"), Translate("JMotor"),
                  WithUnit(ReadDriveTextEither(drive, "J", "JM"), "UNIT_JMOTOR")});
  rows.push_back({Translate("MKZ60S"), WithUnit(DriveText("Mkz(60s)"), "UNIT_MD"), Translate("SB"),
                  WithUnit(DriveText("SB"), "UNIT_SB")});
  rows.push_back({Translate("Overtemperature"), OverTemperatureText(), Translate("JBrake"),
                  WithUnit(BrakeInertiaText(), "UNIT_JMOTOR")});
  // The row's second pair stays empty, since each row holds two label and value pairs and the
  // brake torque is the last value.
  rows.push_back({Translate("MBr"), WithUnit(BrakeTorqueText(), "UNIT_MMAX"), {}, {}});
}

CDetailsAssistent* CreateS1DetailsAssistant() { return new CS1DetailsAssistent(); }
