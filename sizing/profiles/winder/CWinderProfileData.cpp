// CWinderProfileData.cpp - the winder's three values, their page form and their check.
#include "profiles/winder/CWinderProfileData.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

constexpr const char* kWinderDialogVars = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_WINDER";

// The values in the order the page and the check take them.
struct WinderValue {
  const char* name;
  const char* dimension;
  const char* pageKey;
};
constexpr WinderValue kWinderValues[] = {
    {"ID_ACCELERATION_TIME", "4", "ACCELERATION_TIME"},
    {"ID_VELOCITY", "5", "VELOCITY"},
    {"ID_BRAKE_TIME", "4", "BRAKE_TIME"},
};

CLunexString WinderDefaultUnit(const char* dimension) {
  IApplicationShell* shell = GetApplicationShell();
  return shell != nullptr ? shell->GetDefaultUnit(dimension) : CLunexString();
}

// The held value in its own unit; invalid when the block lacks it, so that every check fails.
CPQCalc WinderHeldValue(const CMotionPhaseData& data, const char* name) {
  const CQNTechvalue* value = data.GetTechvalue(name);
  if (value == nullptr) {
    CPQCalc missing(0.0);
    missing.m_valid = false;
    return missing;
  }
  return CPQCalc(value->GetValue(""));
}

}  // namespace

CWinderProfileData::CWinderProfileData() { SetDefaults(); }

bool CWinderProfileData::Validate(CLunexString& message) {
  const struct {
    const char* name;
    const char* messageKey;
  } checks[] = {
      {"ID_ACCELERATION_TIME", "MSG_NO_ACCELERATION_TIME"},
      {"ID_BRAKE_TIME", "MSG_NO_BRAKE_TIME"},
      {"ID_VELOCITY", "MSG_NO_VELOCITY"},
  };
  for (const auto& check : checks) {
    // Written as "not at least 0" so that a missing value fails as well.
    if (!(WinderHeldValue(m_data, check.name) >= 0)) {
      message = Translate(check.messageKey);
      return false;
    }
  }
  return true;
}

void CWinderProfileData::ReadFromDialog(const CLunexString& root) {
  for (const WinderValue& value : kWinderValues) {
    // A value the page did not post keeps its number.
    (void)m_data.ReadTechvalueFromStore(root, JoinStoreKey(kWinderDialogVars, value.pageKey), value.name);
  }
}

void CWinderProfileData::WriteToDialog(const CLunexString& root) {
  for (const WinderValue& value : kWinderValues)
    m_data.WriteTechvalueToStore(root, JoinStoreKey(kWinderDialogVars, value.pageKey), value.name);
}

void CWinderProfileData::SetDefaults() {
  for (const WinderValue& value : kWinderValues)
    m_data.AddTechvalue(value.name, new CQNTechvalue(WinderDefaultUnit(value.dimension), 0));
}

bool CWinderProfileData::CreateMotionProfile(CMotionProfile& /*profile*/, CLunexString& /*message*/) {
  return false;
}

double CWinderProfileData::GetAccelerationTime(const CLunexString& unit) const {
  return m_data.GetDouble("ID_ACCELERATION_TIME", unit);
}

double CWinderProfileData::GetVelocity(const CLunexString& unit) const {
  return m_data.GetDouble("ID_VELOCITY", unit);
}

double CWinderProfileData::GetBrakeTime(const CLunexString& unit) const {
  return m_data.GetDouble("ID_BRAKE_TIME", unit);
}

void CWinderProfileData::CopyFrom(const CWinderProfileData* other) {
  if (other != nullptr) Assign(*other);
}
