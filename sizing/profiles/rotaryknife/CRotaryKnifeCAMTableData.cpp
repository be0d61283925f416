// CRotaryKnifeCAMTableData.cpp - the two CAM tables of the rotary knife, their checks and the
// profiles built from them.
#include "profiles/rotaryknife/CRotaryKnifeCAMTableData.h"

#include <array>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/NumberText.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/cam/ACAMProfileBuilder.h"
#include "motion/special/CRotaryKnifeProcessData.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/rotaryknife/RotaryKnifeValues.h"

namespace {

// The tab's page variables are read and written below this node under the dialog root; with ".MIN"
// or ".MAX" appended it also makes the upload key of a side's table file.
constexpr const char* kCAMNode = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.CAM";

// The first MIN or MAX in a name tells the side, a second one belongs to the quantity:
// ID_MIN_MAX_MATERIALSPEED is the minimal side's maximum speed. AngleOf, FormatOf and SpeedOf must
// return exactly these names, as m_data is filled from this table and read through them.
constexpr std::array<RotaryKnifeValue, 6> kCAMValues = {{
    {"ID_MIN_CUTTING_ANGLE", "22", "MIN_SCHNITTWINKEL"},
    {"ID_MIN_FORMATLENGTH", "2", "MIN_FORMATLAENGE"},
    {"ID_MIN_MAX_MATERIALSPEED", "5", "MIN_MAX_MATERIALGESCHWINDIGKEIT"},
    {"ID_MAX_CUTTING_ANGLE", "22", "MAX_SCHNITTWINKEL"},
    {"ID_MAX_FORMATLENGTH", "2", "MAX_FORMATLAENGE"},
    {"ID_MAX_MAX_MATERIALSPEED", "5", "MAX_MAX_MATERIALGESCHWINDIGKEIT"},
}};

const char* AngleOf(bool minimal) { return minimal ? "ID_MIN_CUTTING_ANGLE" : "ID_MAX_CUTTING_ANGLE"; }
const char* FormatOf(bool minimal) { return minimal ? "ID_MIN_FORMATLENGTH" : "ID_MAX_FORMATLENGTH"; }
const char* SpeedOf(bool minimal) {
  return minimal ? "ID_MIN_MAX_MATERIALSPEED" : "ID_MAX_MAX_MATERIALSPEED";
}

// The side whose control the page event names; false for the maximal side.
bool IsMinimalControl(const CLunexString& controlId) { return controlId.Find("_MIN_") >= 0; }

bool IsOneOf(const CLunexString& controlId, const char* minimal, const char* maximal) {
  return controlId == minimal || controlId == maximal;
}

}  // namespace

CRotaryKnifeCAMTableData::CRotaryKnifeCAMTableData() { SetRotaryKnifeValuesToZero(m_data, kCAMValues); }

CRotaryKnifeCAMTableData::CRotaryKnifeCAMTableData(const CRotaryKnifeCAMTableData& other)
    : ABaseRotaryKnifeData(other),
      m_minTable(other.m_minTable),
      m_maxTable(other.m_maxTable),
      m_minFullProfile(other.m_minFullProfile),
      m_maxFullProfile(other.m_maxFullProfile) {
  // The entries are set to zero first and then overwritten by the other object's values; in the
  // reverse order the copy would end with zeros.
  SetRotaryKnifeValuesToZero(m_data, kCAMValues);
  m_data.Assign(other.m_data);
  m_magnifiedProfileIsMinimal = other.m_magnifiedProfileIsMinimal;
}

bool CRotaryKnifeCAMTableData::Load(const CLunexString& node) {
  // A side stored without a table or full profile is an empty side.
  (void)m_minTable.LoadFromStore(JoinStoreKey(node, "CAM_DATA_MIN"));
  (void)m_maxTable.LoadFromStore(JoinStoreKey(node, "CAM_DATA_MAX"));
  (void)m_minFullProfile.Load(JoinStoreKey(node, "FULL_PROFILE_MIN"));
  (void)m_maxFullProfile.Load(JoinStoreKey(node, "FULL_PROFILE_MAX"));
  return ABaseRotaryKnifeData::Load(node);
}

bool CRotaryKnifeCAMTableData::Save(const CLunexString& node) {
  // An empty table answers false from its store form; that is no failure of the save.
  (void)m_minTable.SaveToStore(JoinStoreKey(node, "CAM_DATA_MIN"));
  (void)m_maxTable.SaveToStore(JoinStoreKey(node, "CAM_DATA_MAX"));
  // Both results are kept in variables so that the short-circuit in the return below cannot skip a
  // save: a failing minimal profile still lets the maximal one and the base be written.
  const bool minimal = m_minFullProfile.Save(JoinStoreKey(node, "FULL_PROFILE_MIN"));
  const bool maximal = m_maxFullProfile.Save(JoinStoreKey(node, "FULL_PROFILE_MAX"));
  return ABaseRotaryKnifeData::Save(node) && minimal && maximal;
}

void CRotaryKnifeCAMTableData::ReadFromDialog(const CLunexString& root) {
  ReadDisplayOptions(root);
  ReadRotaryKnifeValues(m_data, root, kCAMNode, kCAMValues);
}

void CRotaryKnifeCAMTableData::WriteToDialog(const CLunexString& root) {
  WriteDisplayOptions(root);
  WriteKnifePhaseTypes(root, kCAMNode, m_minProfile, true);
  WriteKnifePhaseTypes(root, kCAMNode, m_maxProfile, false);
  WriteRotaryKnifeValues(m_data, root, kCAMNode, kCAMValues);
  const CLunexString node = JoinStoreKey(root, kCAMNode);
  for (const bool minimal : {true, false}) {
    // A side can be updated only while it holds both a full and a page profile. DeleteSide empties
    // both, so after a failed build the page offers no update of that side until a new table is
    // imported.
    const bool hasProfiles = GetFullProfile(minimal).GetPhaseCount() > 0 &&
                             (minimal ? m_minProfile : m_maxProfile).GetPhaseCount() > 0;
    SetStoreText(node + (minimal ? ".CAM_MIN_UPDATE_DISABLED" : ".CAM_MAX_UPDATE_DISABLED"),
                 hasProfiles ? "false" : "true");
  }
  CLunexString message;
  // Either table's mismatch is told in the minimal side's area.
  if (!CheckRollerDiameter(message, true) || !CheckRollerDiameter(message, false)) {
    SetErrorMessage(root, message, true);
  }
}

void CRotaryKnifeCAMTableData::SetDefaults() {
  ResetDisplayOptions();
  SetRotaryKnifeValuesToZero(m_data, kCAMValues);
  m_minTable.Clear();
  m_maxTable.Clear();
}

// A control that names no minimal side counts as maximal, so the side is fixed before the command
// is known. Unknown controls change nothing.
void CRotaryKnifeCAMTableData::OnDialogCommand(const CLunexString& root, const CLunexString& controlId) {
  const bool minimal = IsMinimalControl(controlId);
  if (IsOneOf(controlId, "IDC_CAM_MIN_EINLESEN_BUTTON", "IDC_CAM_MAX_EINLESEN_BUTTON")) {
    CLunexString message;
    // The steps depend on each other: the page profile needs the imported table, and the full
    // profile is tried only once the page profile has passed. A refused import ends here without
    // emptying the side, whereas a failed build empties it. Whichever step fails leaves its text
    // in the one message shown below.
    if (ImportTable(message, root, minimal) && BuildSide(message, minimal, false)) {
      (void)BuildSide(message, minimal, true);
    }
    if (!message.IsEmpty()) SetErrorMessage(root, message, minimal);
  } else if (IsOneOf(controlId, "IDC_CAM_MIN_LOESCHEN_BUTTON", "IDC_CAM_MAX_LOESCHEN_BUTTON")) {
    DeleteSide(minimal);
  } else if (IsOneOf(controlId, "IDC_CAM_MIN_AKTUALISIEREN_BUTTON", "IDC_CAM_MAX_AKTUALISIEREN_BUTTON")) {
    BuildBoth(root, minimal);
  } else if (IsOneOf(controlId, "IDC_CAM_MIN_LUPE_IMAGE", "IDC_CAM_MAX_LUPE_IMAGE")) {
    SetMagnifiedProfileIsMinimal(minimal);
  }
}

// "Both" means the page and the full profile of one side, not the two sides. It works from the
// table already held and the current values; no file is read again.
void CRotaryKnifeCAMTableData::BuildBoth(const CLunexString& root, bool minimal) {
  CLunexString message;
  if (BuildSide(message, minimal, false)) (void)BuildSide(message, minimal, true);
  if (!message.IsEmpty()) SetErrorMessage(root, message, minimal);
}

// The flag is read from the session at each call, so the same call can answer the page profile now
// and the full one during a motor search. Any text other than "true" gives the page profile.
const CMotionProfile& CRotaryKnifeCAMTableData::GetMotionProfile(bool minimal) {
  if (GetStoreText(GetSessionPath() + ".TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH") == "true") {
    return GetFullProfile(minimal);
  }
  return ABaseRotaryKnifeData::GetMotionProfile(minimal);
}

void CRotaryKnifeCAMTableData::GetValueRows(std::vector<CLunexStringList>& rows) {
  const auto row = [&rows](const char* label1, const CLunexString& value1, const char* label2,
                           const CLunexString& value2) {
    CLunexStringList cells;
    // An empty label stays an empty cell and is not sent through Translate, which keeps each row
    // at four cells.
    cells.Add(label1[0] != '\0' ? Translate(label1) : CLunexString());
    cells.Add(value1);
    cells.Add(label2[0] != '\0' ? Translate(label2) : CLunexString());
    cells.Add(value2);
    rows.push_back(cells);
  };
  row("Cutting Angle Min", KnifeReportValue(m_data, "ID_MIN_CUTTING_ANGLE"), "Cutting Angle Max",
      KnifeReportValue(m_data, "ID_MAX_CUTTING_ANGLE"));
  row("IDC_MIN_FORMATLAENGE_LABEL", KnifeReportValue(m_data, "ID_MIN_FORMATLENGTH"),
      "IDC_MAX_FORMATLAENGE_LABEL", KnifeReportValue(m_data, "ID_MAX_FORMATLENGTH"));
  // Only the minimal side's speed is reported; the last two cells are left empty to fill the row.
  row("IDC_MAX_MATERIALGESCHWINDIGKEIT_LABEL", KnifeReportValue(m_data, "ID_MIN_MAX_MATERIALSPEED"), "", "");
}

CLunexString CRotaryKnifeCAMTableData::GetDialogNode() { return kCAMNode; }

bool CRotaryKnifeCAMTableData::ValidateProfiles(const CLunexString& root) {
  if (m_minTable.slavePositions.empty() || m_maxTable.slavePositions.empty()) {
    // The message goes to the minimal side when its table is missing, also when both are missing,
    // and otherwise to the maximal side. This test must come before the diameter check, which lets
    // an empty table pass.
    SetErrorMessage(root, Translate("ERROR_CAM_BOTH_PROFILES"), m_minTable.slavePositions.empty());
    return false;
  }
  CLunexString message;
  if (!CheckRollerDiameter(message, true) || !CheckRollerDiameter(message, false)) {
    SetErrorMessage(root, message, true);
    return false;
  }
  return true;
}

// The process data take one cutting angle and one material speed, and both come from the minimal
// side; only the format lengths are drawn from both sides.
void CRotaryKnifeCAMTableData::FillProcessData(CRotaryKnifeProcessData& processData) const {
  processData.SetCuttingAngle(m_data.GetTechvalue("ID_MIN_CUTTING_ANGLE"));
  processData.SetMinFormatLength(m_data.GetTechvalue("ID_MIN_FORMATLENGTH"), true);
  processData.SetMaxFormatLength(m_data.GetTechvalue("ID_MAX_FORMATLENGTH"), true);
  processData.SetMaterialSpeed(m_data.GetTechvalue("ID_MIN_MAX_MATERIALSPEED"), true);
}

bool CRotaryKnifeCAMTableData::ImportTable(CLunexString& errorText, const CLunexString& root, bool minimal) {
  const double cylinder = m_data.GetDouble("ID_MECHANICS_OUTER_DIAMETER_CYLINDER", "4");
  // The other side's angle is handed to the loader for comparison with the new table. It is 0
  // while that side is emptied, because DeleteSide resets it.
  const double otherAngle = m_data.GetDouble(AngleOf(!minimal), "71");
  CAMTableData& table = minimal ? m_minTable : m_maxTable;
  const CLunexString uploadKey = MakeCAMUploadKey(CLunexString(kCAMNode) + (minimal ? ".MIN" : ".MAX"));
  if (!ImportCAMTable(table, errorText, root, cylinder, otherAngle, uploadKey)) return false;
  // Angle and format length are overwritten only after the loader has accepted the table. The
  // material speed is not taken from the table and must already be set, since the build that
  // follows an import refuses a speed of 0.
  m_data.SetDouble(AngleOf(minimal), table.cuttingAngle, "71");
  m_data.SetDouble(FormatOf(minimal), table.formatLength, "4");
  return true;
}

// The profile is built in a local object and stored only on success. On failure DeleteSide removes
// the table and both profiles, so a full profile that fails also takes away the page profile built
// just before it, and a new import is needed.
bool CRotaryKnifeCAMTableData::BuildSide(CLunexString& errorText, bool minimal, bool full) {
  CMotionProfile profile;
  if (!BuildSideProfile(errorText, minimal, full, profile)) {
    DeleteSide(minimal);
    return false;
  }
  if (full) {
    (minimal ? m_minFullProfile : m_maxFullProfile) = profile;
  } else {
    SetMotionProfile(profile, minimal);
  }
  return true;
}

bool CRotaryKnifeCAMTableData::BuildSideProfile(CLunexString& errorText, bool minimal, bool full,
                                                CMotionProfile& profile) const {
  const CPQCalc circle = KnifeCircle(*this);
  const CPQCalc cutArc = KnifeCutArc(circle, m_data.GetDouble(AngleOf(minimal), "71"));
  if (!ValidateSide(errorText, circle, cutArc, minimal)) return false;
  // Validation has already ruled out a speed of 0 or less. One cycle lasts as long as the material
  // needs for one format: a format of 600 at a speed of 200 per second gives 3 seconds.
  const CPQCalc cycleTime =
      CPQCalc(m_data.GetDouble(FormatOf(minimal), "3")) / m_data.GetDouble(SpeedOf(minimal), "20");
  CCAMLinearProfileBuilder builder(&GetTable(minimal), "", nullptr, nullptr, true);
  const CQNTechvalue time("16", cycleTime.m_valid ? cycleTime.m_value : 0);
  // The knife covers its whole circle in one cycle, whatever the knife count; this fits because
  // CAM tables are made for one knife only.
  const CQNTechvalue distance("3", circle.m_valid ? circle.m_value : 0);
  // The answer is whether a phase was added, which the count below tells as well.
  (void)builder.BuildProfile(&profile, errorText, time, distance, full);
  // Success is judged by the phases found in the caller's profile, which BuildSide therefore
  // passes in empty.
  return profile.GetPhaseCount() > 0;
}

// The side's material speed is kept, so a later import can be built without entering it again. The
// zero angle and format length make ValidateSide refuse the side until a table fills them.
void CRotaryKnifeCAMTableData::DeleteSide(bool minimal) {
  (minimal ? m_minTable : m_maxTable).Clear();
  SetMotionProfile(CMotionProfile(), minimal);
  (minimal ? m_minFullProfile : m_maxFullProfile) = CMotionProfile();
  m_data.SetDouble(AngleOf(minimal), 0, "71");
  m_data.SetDouble(FormatOf(minimal), 0, "3");
}

// The first failed test decides the message, and nothing is written to errorText when all pass.
// Signs are tested before the comparisons so that a missing value is reported as such. A cut arc
// of 120 fails against a format of 100, since no time would be left to bring the knife round;
// equality fails too. The last test keeps the cut arcs of all knives shorter than the circle.
bool CRotaryKnifeCAMTableData::ValidateSide(CLunexString& errorText, const CPQCalc& circle,
                                            const CPQCalc& cutArc, bool minimal) const {
  const double angle = m_data.GetDouble(AngleOf(minimal), "71");
  const CPQCalc format(m_data.GetDouble(FormatOf(minimal), "3"));
  const CPQCalc totalCut = cutArc * static_cast<double>(KnifeCount(*this));
  const char* failed = nullptr;
  if (angle <= 0) {
    failed = "ERROR_ROTARY_KNIFE_POSITIV_CUTTING_ANGLE";
  } else if (angle >= 360) {
    failed = "ERROR_ROTARY_KNIFE_CUTTING_ANGLE_TOO_BIG";
  } else if (m_data.GetDouble(SpeedOf(minimal), "20") <= 0) {
    failed = "ERROR_ROTARY_KNIFE_POSITIVE_MATERIAL_SPEED";
  } else if (format.m_value <= 0) {
    failed = minimal ? "ERROR_ROTARY_KNIFE_POSITIVE_MIN_FORMATLENGTH"
                     : "ERROR_ROTARY_KNIFE_POSITIVE_MAX_FORMATLENGTH";
  } else if (cutArc >= format) {
    failed = minimal ? "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMIN" : "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMAX";
  } else if (totalCut >= circle) {
    failed = "ERROR_ROTARY_KNIFE_SGESAMT_BIGGER_SMESSER";
  }
  if (failed == nullptr) return true;
  errorText = Translate(failed);
  return false;
}

bool CRotaryKnifeCAMTableData::CheckRollerDiameter(CLunexString& errorText, bool minimal) const {
  const double tableDiameter = GetTable(minimal).rollerDiameter;
  const double cylinder = m_data.GetDouble("ID_MECHANICS_OUTER_DIAMETER_CYLINDER", "4");
  // A table without a diameter, such as a cleared one, passes. The comparison is made with a
  // tolerance so that rounding in the stored values is not taken for changed mechanics.
  if (tableDiameter > 0 && CompareWithTolerance(kKnifeMechanicsCompareDigits, tableDiameter, cylinder) != 0) {
    errorText = Translate("ERROR_CAM_ROLLER_DIAMETER_CHANGED");
    return false;
  }
  return true;
}

// The side given is the source and the opposite side is changed. Nothing happens when either value
// is absent or the source has no unit.
void CRotaryKnifeCAMTableData::SyncMaterialSpeedUnit(bool minimal) {
  const CQNTechvalue* source = m_data.GetTechvalue(SpeedOf(minimal));
  CQNTechvalue* target = m_data.GetTechvalue(SpeedOf(!minimal));
  if (source == nullptr || target == nullptr || source->GetUnit().IsEmpty()) return;
  target->SetUnit(source->GetUnit());
}

// The trial values are put into m_data because BuildSideProfile reads them from there, and the
// saved copies are put back whether or not the build succeeds. It calls BuildSideProfile and not
// BuildSide, which would store the trial profile or, on failure, delete the user's table. The
// error text is dropped; the caller learns only the result.
bool CRotaryKnifeCAMTableData::BuildProfileFor(CMotionProfile& profile, bool minimal, double formatLength,
                                               double materialSpeed) {
  const CQNTechvalue savedFormat(*m_data.GetTechvalue(FormatOf(minimal)));
  const CQNTechvalue savedSpeed(*m_data.GetTechvalue(SpeedOf(minimal)));
  const CQNTechvalue newFormat("3", formatLength);
  const CQNTechvalue newSpeed("20", materialSpeed);
  m_data.SetTechvalue(FormatOf(minimal), &newFormat);
  m_data.SetTechvalue(SpeedOf(minimal), &newSpeed);
  CLunexString ignored;
  const bool built = BuildSideProfile(ignored, minimal, false, profile);
  m_data.SetTechvalue(FormatOf(minimal), &savedFormat);
  m_data.SetTechvalue(SpeedOf(minimal), &savedSpeed);
  return built;
}
