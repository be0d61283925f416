// CRotaryKnifeProcessData.cpp - the rotary knife's process values and their details page.
#include "motion/special/CRotaryKnifeProcessData.h"

#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/controller/IRotaryKnifeMaterialSpeed.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/internal/DefaultUnitOf.h"
#include "motion/special/CCPMDrawingHelper.h"

namespace {

// Named value, dimension id and page key, in page order.
struct ProcessPageValue {
  // The name finds the value in this block, the dimension selects the default unit it is created
  // with, and the key is its path below the session.
  const char* name;
  const char* dimension;
  const char* key;
};
// The constructor creates one value per row and WriteValuesToPage writes the same rows, so a new
// row is both created and shown. ReadDetailsPage does not use the table and needs its own code for
// a value the user may edit.
constexpr ProcessPageValue kProcessPageValues[] = {
    {"ID_CUTTING_ANGLE", "22", "DLGDATA.DLGVARS.IDD_DETAILS.SCHNITTWINKEL"},
    {"ID_ORIGINAL_MIN_FORMATLENGTH", "2", "DLGDATA.DLGVARS.IDD_DETAILS.MIN_FORMATLAENGE"},
    {"ID_ORIGINAL_MAX_FORMATLENGTH", "2", "DLGDATA.DLGVARS.IDD_DETAILS.MAX_FORMATLAENGE"},
    {"ID_ORIGINAL_MAX_MATERIALSPEED", "5", "DLGDATA.DLGVARS.IDD_DETAILS.MAX_MATERIALGESCHWINDIGKEIT"},
    {"ID_MIN_FORMATLENGTH_FOR_COMPUTING", "2", "DLGDATA.DLGVARS.IDD_DETAILS.MIN_FORMATLENGTH_FOR_COMPUTING"},
    {"ID_MAX_FORMATLENGTH_FOR_COMPUTING", "2", "DLGDATA.DLGVARS.IDD_DETAILS.MAX_FORMATLENGTH_FOR_COMPUTING"},
    {"ID_MATERIALSPEED_FOR_COMPUTING", "5", "DLGDATA.DLGVARS.IDD_DETAILS.MATERIALSPEED_FOR_COMPUTING"},
};

// Callers get their own copy and may change it freely; a name not held gives a default-constructed
// value instead of a null pointer.
CQNTechvalue HeldCopy(const CBaseData& data, const char* name) {
  const CQNTechvalue* held = data.GetTechvalue(name);
  return held != nullptr ? CQNTechvalue(*held) : CQNTechvalue();
}

// Probes the format lengths of one side with the profile controller's profile of that side
// restored afterwards; appends the points with a speed above 0.
void ProbeMaterialSpeeds(IRotaryKnifeMaterialSpeed& motorSelection,
                         CRotaryKnifeProfileBase& profileController, bool minimalFormat,
                         const double (&lengths)[4], double startSpeed, CurvePoints& points) {
  // The search is handed the controller itself and may change its profile, so a copy is taken
  // before the first probe.
  const CMotionProfile saved = profileController.GetMotionProfile(minimalFormat);
  for (const double length : lengths) {
    const double speed =
        motorSelection.FindMaximumMaterialSpeed(minimalFormat, length, startSpeed, &profileController);
    if (speed > 0) points.emplace_back(length, speed);
  }
  // Must be reached after the last probe. An early exit from the loop would leave the controller
  // with a probed profile instead of the sized one.
  profileController.CopyMotionProfile(saved, minimalFormat);
}

}  // namespace

CRotaryKnifeProcessData::CRotaryKnifeProcessData() {
  for (const ProcessPageValue& value : kProcessPageValues) {
    AddTechvalue(value.name, new CQNTechvalue(DefaultUnitOf(value.dimension), 0));
  }
}

// The original lengths come from the motion profile; the ones for computing are the range the user
// sets on the details page for the curve. The flag selects between these two sets in the setters
// as well.
CQNTechvalue CRotaryKnifeProcessData::GetMinFormatLength(bool original) const {
  return HeldCopy(*this, original ? "ID_ORIGINAL_MIN_FORMATLENGTH" : "ID_MIN_FORMATLENGTH_FOR_COMPUTING");
}

CQNTechvalue CRotaryKnifeProcessData::GetMaxFormatLength(bool original) const {
  return HeldCopy(*this, original ? "ID_ORIGINAL_MAX_FORMATLENGTH" : "ID_MAX_FORMATLENGTH_FOR_COMPUTING");
}

CQNTechvalue CRotaryKnifeProcessData::GetOriginalMaxMaterialSpeed() const {
  return HeldCopy(*this, "ID_ORIGINAL_MAX_MATERIALSPEED");
}

void CRotaryKnifeProcessData::SetCuttingAngle(const CQNTechvalue* value) {
  SetTechvalue("ID_CUTTING_ANGLE", value);
}

void CRotaryKnifeProcessData::SetMinFormatLength(const CQNTechvalue* value, bool original) {
  SetTechvalue(original ? "ID_ORIGINAL_MIN_FORMATLENGTH" : "ID_MIN_FORMATLENGTH_FOR_COMPUTING", value);
}

void CRotaryKnifeProcessData::SetMaxFormatLength(const CQNTechvalue* value, bool original) {
  SetTechvalue(original ? "ID_ORIGINAL_MAX_FORMATLENGTH" : "ID_MAX_FORMATLENGTH_FOR_COMPUTING", value);
}

void CRotaryKnifeProcessData::SetMaterialSpeed(const CQNTechvalue* value, bool original) {
  SetTechvalue(original ? "ID_ORIGINAL_MAX_MATERIALSPEED" : "ID_MATERIALSPEED_FOR_COMPUTING", value);
}

bool CRotaryKnifeProcessData::ReadDetailsPage(CLunexString& message, const CLunexString& session) {
  const CQNTechvalue originalMin = GetMinFormatLength(true);
  const CQNTechvalue originalMax = GetMaxFormatLength(true);
  // Starting from the originals means that a value missing from the page passes the checks below
  // and sets the computing limit back to the original, not to the one entered before.
  CQNTechvalue readMin = originalMin;
  CQNTechvalue readMax = originalMax;
  // A value the page did not post keeps the original, compared below.
  (void)::ReadTechvalueFromStore(&readMin,
                                 session + ".DLGDATA.DLGVARS.IDD_DETAILS.MIN_FORMATLENGTH_FOR_COMPUTING");
  (void)::ReadTechvalueFromStore(&readMax,
                                 session + ".DLGDATA.DLGVARS.IDD_DETAILS.MAX_FORMATLENGTH_FOR_COMPUTING");
  const double minimum = readMin.GetValue("4");
  const double maximum = readMax.GetValue("4");
  CLunexString refusal;
  // The computing range may only widen the original one. With originals of 200 and 600, the
  // entries 150 and 800 pass, while a minimum of 250 or a maximum of 550 is refused. The minimum
  // is tested first, so its message wins when both are wrong. A minimum of 0 passes;
  // ComputeCpmCurve then treats the lower side as not widened.
  if (minimum < 0 || minimum > originalMin.GetValue("4")) {
    refusal = GetAppText("MSG_CPM_MIN_FORMATLENGTH");
  } else if (maximum < originalMax.GetValue("4")) {
    refusal = GetAppText("MSG_CPM_MAX_FORMATLENGTH");
  }
  if (!refusal.IsEmpty()) {
    message = refusal;
    SetErrorMessage(refusal);
    return false;
  }
  // Stored only after both checks, so a refused page leaves the earlier computing range in place.
  SetMinFormatLength(&readMin, false);
  SetMaxFormatLength(&readMax, false);
  return true;
}

void CRotaryKnifeProcessData::WriteValuesToPage(const CLunexString& session) const {
  for (const ProcessPageValue& value : kProcessPageValues)
    WriteTechvalueToStore(session, value.key, value.name);
}

void CRotaryKnifeProcessData::WriteDetailsPage(const CLunexString& session) const {
  WriteValuesToPage(session);
  WriteCpmImage(session);
}

void CRotaryKnifeProcessData::Update(CAxisDesignController* axis, CDrive* drive) {
  // With either one missing nothing changes, and an axis and drive set earlier stay in use.
  if (axis == nullptr || drive == nullptr) return;
  // The pointer is kept and ComputeCpmCurve calls through it later, so the axis must still exist
  // then.
  m_axis = axis;
  m_drive = drive;
  // The originals have to be loaded before they are copied. Afterwards both ranges are equal, and
  // a wider range entered earlier is gone.
  LoadFromMotionProfile();
  const CQNTechvalue minimum = GetMinFormatLength(true);
  const CQNTechvalue maximum = GetMaxFormatLength(true);
  SetMinFormatLength(&minimum, false);
  SetMaxFormatLength(&maximum, false);
}

void CRotaryKnifeProcessData::LoadFromMotionProfile() {
  if (m_axis == nullptr || m_drive == nullptr) return;
  const auto* controller = dynamic_cast<const CRotaryKnifeProfileBase*>(m_axis->GetMotionProfileController());
  // An axis whose profile controller is not a rotary knife's leaves the values as they are.
  if (controller == nullptr) return;
  const CQNTechvalue cuttingAngle = controller->GetCuttingAngle();
  const CQNTechvalue minFormatLength = controller->GetMinFormatLength();
  const CQNTechvalue maxFormatLength = controller->GetMaxFormatLength();
  const CQNTechvalue materialSpeed = controller->GetMaterialSpeed();
  // Collected in a fresh block whose computing values are still 0, and these are taken over by
  // Assign too. Update therefore sets the computing lengths again after this method.
  CRotaryKnifeProcessData sized;
  sized.SetCuttingAngle(&cuttingAngle);
  sized.SetMinFormatLength(&minFormatLength, true);
  sized.SetMaxFormatLength(&maxFormatLength, true);
  sized.SetMaterialSpeed(&materialSpeed, true);
  Assign(sized);
}

bool CRotaryKnifeProcessData::ComputeCpmCurve(CurvePoints& points) const {
  // Cleared first, so a caller never sees points of an earlier curve after a failure.
  points.clear();
  if (m_axis == nullptr) return false;
  // The method is const for this block only: probing works on the axis's own controller and
  // changes it until ProbeMaterialSpeeds restores the profile.
  auto* profileController = dynamic_cast<CRotaryKnifeProfileBase*>(m_axis->GetMotionProfileController());
  auto* motorSelection = dynamic_cast<IRotaryKnifeMaterialSpeed*>(m_axis->GetMotorSelectionController());
  if (profileController == nullptr || motorSelection == nullptr) return false;
  const double originalMin = GetMinFormatLength(true).GetValue("3");
  const double originalMax = GetMaxFormatLength(true).GetValue("3");
  const double computingMin = GetMinFormatLength(false).GetValue("3");
  const double computingMax = GetMaxFormatLength(false).GetValue("3");
  const double speed = GetOriginalMaxMaterialSpeed().GetValue("20");

  const double below = originalMin - computingMin;
  if (below > 0 && computingMin > 0) {
    // Four equal steps that stop short of the original minimum: an original of 200 and a computing
    // minimum of 120 give 120, 140, 160 and 180.
    const double lengths[4] = {computingMin, computingMin + 0.25 * below, computingMin + 0.5 * below,
                               computingMin + 0.75 * below};
    ProbeMaterialSpeeds(*motorSelection, *profileController, true, lengths, speed, points);
  } else {
    // A side that is not widened needs no search and gives one point at the original limit with
    // the original speed. When neither side is widened the curve has exactly two points, the case
    // for which the chart sets its own length range.
    points.emplace_back(originalMin, speed);
  }
  const double above = computingMax - originalMax;
  if (above > 0 && computingMax > 0) {
    // Mirrors the lower side, leaving out the original maximum and ending on the computing one:
    // 600 and 800 give 650, 700, 750 and 800. The lower side is added first, which keeps the
    // points in ascending length.
    const double lengths[4] = {originalMax + 0.25 * above, originalMax + 0.5 * above,
                               originalMax + 0.75 * above, computingMax};
    ProbeMaterialSpeeds(*motorSelection, *profileController, false, lengths, speed, points);
  } else {
    points.emplace_back(originalMax, speed);
  }
  // Empty only when both sides were probed and no length gave a speed above 0.
  return !points.empty();
}

void CRotaryKnifeProcessData::WriteCpmImage(const CLunexString& session) const {
  // Stays the empty picture when the curve, the file name or the drawing fails. The address is
  // written in any case, so the page does not go on showing an earlier chart.
  CLunexString address = kEmptyPicture;
  CurvePoints points;
  if (ComputeCpmCurve(points)) {
    const CLunexString file = MakeTempPngFileName();
    const CCPMDrawingHelper helper;
    if (!file.IsEmpty() && helper.Draw(points, file)) address = MakeTempUrl(file);
  }
  SetStoreText(session + ".DLGDATA.DLGVARS.IDD_DETAILS.CPM_IMAGE", address);
}
