// ABaseFilter.cpp - the filter's store records, page fields, checks and parameter block.
#include "selection-client/filters/ABaseFilter.h"

#include <cmath>
#include <limits>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/internal/ClientTexts.h"

namespace {

// The load factor's accepted range, percent.
constexpr double kLowestLoadFactor = 70.0;
constexpr double kHighestLoadFactor = 100.0;

// The supply voltage of a range text such as "560..750".
constexpr double kRangeVoltage = 750.0;

// The over-temperature classes of the page's texts (see CCorvaneParameters::SetOverTemperature).
int32_t OverTemperatureClass(const CLunexString& text) {
  // The match is exact, so an empty or unknown text falls through to class 2, not to the lowest
  // class.
  if (text == "60") return 0;
  if (text == "60 mit Getriebe") return 1;
  return 2;
}

// Texts other than the three named here, the default "ohne Luefter" and an empty one among them,
// count as no cooling.
int32_t CoolingKind(const CLunexString& text) {
  if (text == "mit Luefter" || text == "Luefter") return CCorvaneParameters::kCoolingSurface;
  if (text == "Fluessigkeit") return CCorvaneParameters::kCoolingLiquid;
  return CCorvaneParameters::kCoolingNone;
}

// The number rounded down, kept within 32 bits.
int32_t FloorToInt(double value) {
  // The negated comparison also catches NaN, for which a plain "value <= min" would be false. Both
  // limits are tested before the cast because converting a double outside the int32_t range is
  // undefined. Rounding goes towards minus infinity: 2.7 gives 2, -1.5 gives -2.
  if (!(value > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::floor(value));
}

}  // namespace

// One common field in the order the store and the page keep them: a text or a flag.
struct ABaseFilter::CField {
  // Each row sets exactly one of the two member pointers and leaves the other null; readers and
  // writers test text first and dereference flag only when text is null.
  const char* key;
  CLunexString ABaseFilter::*text;
  bool ABaseFilter::*flag;
};

// WriteFields and ReadFields both walk this table, so a new row is written and read without
// further code. Changing a key cuts the filter off from values already stored under the old one.
// The list kind is an integer and the brake option an object, so both are handled outside the
// table.
const ABaseFilter::CField ABaseFilter::kFields[] = {
    {"BESCHLEUNIGUNGSZEIT", &ABaseFilter::m_accelerationTime, nullptr},
    {"AUSLASTUNGSFAKTOR_EDIT", &ABaseFilter::m_loadFactor, nullptr},
    {"KUEHLUNG", &ABaseFilter::m_cooling, nullptr},
    {"UEBERTEMPERATUR", &ABaseFilter::m_overTemperature, nullptr},
    {"MOTORFAMILIE", &ABaseFilter::m_motorFamily, nullptr},
    {"ANTRIEBSFAMILIE", &ABaseFilter::m_driveFamily, nullptr},
    {"TAKTFREQUENZ", &ABaseFilter::m_pwmFrequency, nullptr},
    {"VERSORGUNG", &ABaseFilter::m_supply, nullptr},
    {"VERSORGUNGSSPANNUNG", &ABaseFilter::m_supplyVoltage, nullptr},
    {"SPANNUNGSTOLERANZ_EDIT", &ABaseFilter::m_voltageTolerance, nullptr},
    {"MOTORGROESSE", &ABaseFilter::m_motorSize, nullptr},
    {"MOTORTYPE", &ABaseFilter::m_motorType, nullptr},
    {"REGULATOR_TYPE", &ABaseFilter::m_controllerType, nullptr},
    {"REGELGERAET", &ABaseFilter::m_controller, nullptr},
    {"PARALLEL", nullptr, &ABaseFilter::m_parallel},
    {"ZUSATZKOMPONENTE", nullptr, &ABaseFilter::m_withAdditionalComponent},
    {"ADDITIONAL_KOMPONENT", &ABaseFilter::m_additionalComponent, nullptr},
    {"OPTION", &ABaseFilter::m_option, nullptr},
    {"DREHZAHL", &ABaseFilter::m_operatingSpeed, nullptr},
};

bool ABaseFilter::Init(const CLunexString& /*ownerName*/, const CLunexString& /*listName*/) {
  return SetDefaults();
}

CLunexString ABaseFilter::GetPagePath(const CLunexString& basePath) const {
  return JoinStoreKey(basePath, GetDialogRoot());
}

// Sets every field of kFields plus the list kind and the brake option, so nothing of an earlier
// selection survives a reset. A field added to the table needs its default here as well. The
// tolerance limits used by Validate are left as they are.
void ABaseFilter::SetCommonDefaults(const CLunexString& motorFamily, const CLunexString& driveFamily,
                                    const CLunexString& controllerType) {
  m_accelerationTime = "400";
  m_loadFactor = "100";
  m_cooling = "ohne Luefter";
  m_overTemperature = "60";
  m_motorFamily = motorFamily;
  m_driveFamily = driveFamily;
  m_pwmFrequency = "4";
  m_supply.clear();
  m_supplyVoltage = "400";
  m_voltageTolerance = "-5";
  m_motorSize = "_ALL_";
  m_motorType.clear();
  m_controllerType = controllerType;
  m_controller.clear();
  m_parallel = false;
  m_withAdditionalComponent = false;
  m_additionalComponent.clear();
  m_option.clear();
  m_operatingSpeed = "1000";
  m_listKind = kServoListKind;
  // Always true.
  (void)m_brakeOption.Reset();
}

bool ABaseFilter::SetDefaults() {
  const CFilterDefaults& defaults = GetSelectionCatalogueData().rotaryDefaults;
  SetCommonDefaults(defaults.motorFamily, defaults.driveFamily, defaults.controllerType);
  return true;
}

// Takes the drive family and controller type from the catalogue, but the motor family from a
// constant. The cooling has to be set after SetCommonDefaults, which would otherwise put "ohne
// Luefter" back.
void ABaseFilter::SetLinearMotorDefaults() {
  const CFilterDefaults& defaults = GetSelectionCatalogueData().linearDefaults;
  SetCommonDefaults(kLinearMotorFamily, defaults.driveFamily, defaults.controllerType);
  m_cooling = "Fluessigkeit";
}

// Serves both the page and the saved record; only the path and withBrake differ. Without the brake
// the result is true whatever the store answered, so callers learn nothing about single fields
// from it.
bool ABaseFilter::WriteFields(const CLunexString& path, bool withBrake) {
  for (const CField& field : kFields) {
    const CLunexString key = JoinStoreKey(path, field.key);
    SetStoreText(key,
                 field.text != nullptr ? this->*field.text : CLunexString(StoreFlagText(this->*field.flag)));
  }
  // The store refuses a write only for a path through a leaf; the field is then not saved there.
  (void)CQNSStore::SetInt(JoinStoreKey(path, "LIST_TYPE"), m_listKind);
  return withBrake ? m_brakeOption.WriteToDialog(path) : true;
}

// Overwrites all the common fields, whatever they held before, using the same keys as WriteFields.
bool ABaseFilter::ReadFields(const CLunexString& path, bool withBrake) {
  for (const CField& field : kFields) {
    const CLunexString key = JoinStoreKey(path, field.key);
    if (field.text != nullptr) {
      this->*field.text = GetStoreText(key);
    } else {
      this->*field.flag = ReadStoreFlag(key);
    }
  }
  // Without a stored list kind the servo list's 0 stands.
  m_listKind = CQNSStore::GetIntOr(JoinStoreKey(path, "LIST_TYPE"), 0);
  return withBrake ? m_brakeOption.ReadFromDialog(path) : true;
}

bool ABaseFilter::SaveCommon(const CLunexString& path) {
  // The store refuses a write only for a path through a leaf; the brake record's answer below tells.
  (void)CQNSStore::SetDouble(JoinStoreKey(path, "__VERSION__"), kFilterVersion);
  (void)WriteFields(path, false);
  // The fields went out without the brake option because it saves itself under the same path here,
  // and its answer alone decides the result.
  return m_brakeOption.Save(path);
}

// A record with no version, or one below kFilterVersion, leaves the common fields at their present
// values, so they should hold sensible defaults beforehand. The brake option is loaded in either
// case and alone decides the result.
bool ABaseFilter::LoadCommon(const CLunexString& path) {
  double version = 0.0;
  if (CQNSStore::GetDouble(JoinStoreKey(path, "__VERSION__"), version) && version >= kFilterVersion) {
    // Without the brake flag the fields are always read.
    (void)ReadFields(path, false);
  }
  return m_brakeOption.Load(path);
}

bool ABaseFilter::ResetDialog(const CLunexString& basePath) {
  // Defaults come first, so if they fail the page keeps its old values.
  if (!SetDefaults()) return false;
  return WriteFields(GetPagePath(basePath), true);
}

void ABaseFilter::AdaptTypeCode(CLunexString& /*typeCode*/) const {}

// Turns the page's texts into typed parameters without checking them; range checks are left to
// Validate. Derived filters call this first and then add their own marks.
CCorvaneParameters ABaseFilter::FillParameters() const {
  CCorvaneParameters parameters;
  parameters.SetMotorType(m_motorFamily);
  parameters.SetMotorSize(m_motorSize);
  parameters.SetMotor(m_motorType);
  parameters.SetControllerType(m_controllerType);
  parameters.SetController(m_controller);
  parameters.SetSupply(m_supply);
  parameters.listKind = m_listKind;
  parameters.pwmFrequency = LeadingInteger(m_pwmFrequency);
  // A text containing ".." gives the fixed range voltage: "560..750" becomes 750, while "400"
  // becomes 400.
  parameters.voltage = m_supplyVoltage.Find("..") >= 0 ? kRangeVoltage : LeadingNumber(m_supplyVoltage);
  parameters.cooling = CoolingKind(m_cooling);
  parameters.SetOverTemperature(OverTemperatureClass(m_overTemperature));
  parameters.SetAccelerationTime(m_accelerationTime);
  parameters.ambientFactor = LeadingNumber(m_loadFactor);
  parameters.voltageTolerance = LeadingNumber(m_voltageTolerance);
  parameters.SetBrakingUnit(m_option);
  // A fractional speed is rounded down, so 1499.9 is passed on as 1499.
  parameters.operatingSpeed = FloorToInt(LeadingNumber(m_operatingSpeed));
  parameters.SetAdditionalComponent(m_additionalComponent);
  parameters.withAdditionalComponent = m_withAdditionalComponent;
  parameters.linearArrangement = m_parallel;
  return parameters;
}

// Reports one problem at a time, the voltage tolerance before the load factor. errorText must be
// empty on entry, because an empty text at the end is what counts as success.
bool ABaseFilter::Validate(CLunexString& errorText, const CLunexString& /*basePath*/) const {
  if (m_voltageTolerance.IsEmpty()) {
    errorText = GetAppText("ERROR_NO_VOLTAGE_TOLERANCE");
  } else {
    const double tolerance = LeadingNumber(m_voltageTolerance);
    // Both limits are themselves accepted. They are members of the filter, not constants, so the
    // message is built with the values in force.
    if (tolerance < m_toleranceLower || tolerance > m_toleranceUpper) {
      errorText =
          FormatTranslatedIntegers("ABaseFilter::Validate", GetAppText("ERROR_VOLTAGE_TOLERANCE_RANGE"),
                                   m_toleranceLower, m_toleranceUpper);
    }
  }
  // Stops here so that a load factor message can't replace the tolerance message.
  if (!errorText.IsEmpty()) return false;
  if (m_loadFactor.IsEmpty()) {
    errorText = GetAppText("ERROR_NO_LOAD_FACTOR");
  } else {
    const double factor = LeadingNumber(m_loadFactor);
    // 70 and 100 pass; 69.9 and 100.1 are refused.
    if (factor < kLowestLoadFactor || factor > kHighestLoadFactor)
      errorText = GetAppText("ERROR_LOAD_FACTOR_RANGE");
  }
  return errorText.IsEmpty();
}
