// CRotaryKnifeProcessData.cpp - the rotary knife's process values and their details page.
#include "motion/special/CRotaryKnifeProcessData.h"

#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/internal/DefaultUnitOf.h"

namespace {

// Named value, dimension id and page key, in page order.
struct ProcessPageValue {
  const char* name;
  const char* dimension;
  const char* key;
};
constexpr ProcessPageValue kProcessPageValues[] = {
    {"ID_CUTTING_ANGLE", "22", "DLGDATA.DLGVARS.IDD_DETAILS.SCHNITTWINKEL"},
    {"ID_ORIGINAL_MIN_FORMATLENGTH", "2", "DLGDATA.DLGVARS.IDD_DETAILS.MIN_FORMATLAENGE"},
    {"ID_ORIGINAL_MAX_FORMATLENGTH", "2", "DLGDATA.DLGVARS.IDD_DETAILS.MAX_FORMATLAENGE"},
    {"ID_ORIGINAL_MAX_MATERIALSPEED", "5", "DLGDATA.DLGVARS.IDD_DETAILS.MAX_MATERIALGESCHWINDIGKEIT"},
    {"ID_MIN_FORMATLENGTH_FOR_COMPUTING", "2", "DLGDATA.DLGVARS.IDD_DETAILS.MIN_FORMATLENGTH_FOR_COMPUTING"},
    {"ID_MAX_FORMATLENGTH_FOR_COMPUTING", "2", "DLGDATA.DLGVARS.IDD_DETAILS.MAX_FORMATLENGTH_FOR_COMPUTING"},
    {"ID_MATERIALSPEED_FOR_COMPUTING", "5", "DLGDATA.DLGVARS.IDD_DETAILS.MATERIALSPEED_FOR_COMPUTING"},
};

CQNTechvalue HeldCopy(const CBaseData& data, const char* name) {
  const CQNTechvalue* held = data.GetTechvalue(name);
  return held != nullptr ? CQNTechvalue(*held) : CQNTechvalue();
}

}  // namespace

CRotaryKnifeProcessData::CRotaryKnifeProcessData() {
  for (const ProcessPageValue& value : kProcessPageValues) {
    AddTechvalue(value.name, new CQNTechvalue(DefaultUnitOf(value.dimension), 0));
  }
}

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
  CQNTechvalue readMin = originalMin;
  CQNTechvalue readMax = originalMax;
  (void)::ReadTechvalueFromStore(&readMin,
                                 session + ".DLGDATA.DLGVARS.IDD_DETAILS.MIN_FORMATLENGTH_FOR_COMPUTING");
  (void)::ReadTechvalueFromStore(&readMax,
                                 session + ".DLGDATA.DLGVARS.IDD_DETAILS.MAX_FORMATLENGTH_FOR_COMPUTING");
  const double minimum = readMin.GetValue("4");
  const double maximum = readMax.GetValue("4");
  CLunexString refusal;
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
  SetMinFormatLength(&readMin, false);
  SetMaxFormatLength(&readMax, false);
  return true;
}

void CRotaryKnifeProcessData::WriteValuesToPage(const CLunexString& session) const {
  for (const ProcessPageValue& value : kProcessPageValues)
    WriteTechvalueToStore(session, value.key, value.name);
}
