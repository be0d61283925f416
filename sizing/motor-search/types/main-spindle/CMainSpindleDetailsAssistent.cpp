// CMainSpindleDetailsAssistent.cpp - the main-spindle drive's catalogue lines and description
// rows.
#include "motor-search/types/main-spindle/CMainSpindleDetailsAssistent.h"

#include <array>

#include "mechanics/framework/PageUtilities.h"
#include "selection-client/data/CDrive.h"

namespace {

// The entries are matched by position, so their order has to follow the members of
// SMainDriveDetailsKeys.
constexpr SMainDriveDetailsKeys kMainSpindleKeys = {CMainSpindleDetailsAssistent::kFamilyCode,
                                                    "CHARACTERISTIC_MAIN_SPINDLE",
                                                    "LABEL_MAIN_SPINDLE_X",
                                                    "LABEL_MAIN_SPINDLE_Y_POWER",
                                                    "LABEL_MAIN_SPINDLE_Y_TORQUE",
                                                    EDetailsLegend::MainSpindle};

// The size is part of the type: with a line too many it does not compile, but with one too few the
// last entry would silently be empty.
constexpr std::array<SMainDriveMotorLine, 8> kMainSpindleMotorLines = {{
    {"DID_NMAX", "nmax", "Nmax", nullptr, "UNIT_NMAX"},
    {"DID_MDN", "Md", "Md", nullptr, "UNIT_MD"},
    {"DID_PDN_MS", "PD MS", "Pd", nullptr, "UNIT_PD_MS"},
    {"DID_MMAX", "Mmax", "Mmax", nullptr, "UNIT_MMAX"},
    {"DID_PMAX_MS", "PMax MS", "Pmax", nullptr, "UNIT_PMAX_MS"},
    {"DID_MKB", "MKB", "Mkb", nullptr, "UNIT_MKB"},
    {"DID_PKB_MS", "PKB MS", "Pkb", nullptr, "UNIT_PKB_MS"},
    {"DID_ED", "ED", "ED", nullptr, "UNIT_ED"},
}};

}  // namespace

CMainSpindleDetailsAssistent::CMainSpindleDetailsAssistent() : AMainDriveDetailsAssistent(kMainSpindleKeys) {}

// The search is case-sensitive and accepts any position, so a text such as "AJQD5" counts as
// special. The null check must stay first, as the motor text is read from the drive.
bool CMainSpindleDetailsAssistent::IsSpecialMotorFamily() const {
  return GetDrive() != nullptr && GetDrive()->GetMotor().find(kSpecialMotorFamily) != CLunexString::npos;
}

// Only the profile controller may be null; it is passed on unchecked.
ABaseExcelXMLExporter* CMainSpindleDetailsAssistent::CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                                         ABaseTechnicalSearchData* searchData,
                                                                         CBaseController* profileController) {
  if (drive == nullptr || filter == nullptr || searchData == nullptr) return nullptr;
  return new CMainSpindleExcelXMLExporter(drive, filter, searchData, profileController);
}

// In the direct selection the caller's points stay as they were, so callers must go by the
// returned false and not by an empty list.
bool CMainSpindleDetailsAssistent::GetEffectivePoint(CurvePointList& points, bool /*power*/) {
  if (!IsDirectSelection()) points.clear();
  return false;
}

// The span only refers to the constant table, which lives as long as the program.
std::span<const SMainDriveMotorLine> CMainSpindleDetailsAssistent::GetMotorLines() const {
  return kMainSpindleMotorLines;
}

// Each of the six rows holds label, value, label, value, and their order here is the order they
// are appended in.
void CMainSpindleDetailsAssistent::AppendFamilyDescriptionRows(DetailsRows& rows) const {
  rows.push_back({Translate("nmax"), WithUnit(DriveText("Nmax"), "UNIT_NMAX"), Translate("Md"),
                  WithUnit(DriveText("Md"), "UNIT_MD")});
  rows.push_back({Translate("Mmax"), WithUnit(DriveText("Mmax"), "UNIT_MMAX"), Translate("MKB"),
                  WithUnit(DriveText("Mkb"), "UNIT_MKB")});
  rows.push_back({Translate("PMax MS"), WithUnit(DriveText("Pmax"), "UNIT_PMAX_MS"), Translate("PKB MS"),
                  WithUnit(DriveText("Pkb"), "UNIT_PKB_MS")});
  // The left pair is left empty so that ED stands in the right-hand column.
  rows.push_back({{}, {}, Translate("ED"), WithUnit(DriveText("ED"), "UNIT_ED")});
  rows.push_back({Translate("SB"), WithUnit(DriveText("SB"), "UNIT_SB"), Translate("JBrake"),
                  WithUnit(BrakeInertiaText(), "UNIT_JMOTOR")});
  // The brake torque borrows the unit text of Mmax, and the over-temperature text is added without
  // a unit.
  rows.push_back({Translate("MBr"), WithUnit(BrakeTorqueText(), "UNIT_MMAX"), Translate("Overtemperature"),
                  OverTemperatureText()});
}

CDetailsAssistent* CreateMainSpindleDetailsAssistant() { return new CMainSpindleDetailsAssistent(); }
