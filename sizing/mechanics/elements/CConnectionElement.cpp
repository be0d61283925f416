// CConnectionElement.cpp - the connection element's data, identity, load, save and checks.
#include "mechanics/elements/CConnectionElement.h"

#include <atomic>
#include <cmath>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/MechanicsValueIds.h"
#include "mechanics/internal/NamedValues.h"

namespace {

// Never reset: identities stay unique for the life of the process.
std::atomic<unsigned> g_elementCounter{0};

// The atomic increment returns the new number, so the first identity is "1" and elements built on
// two threads at once still get different ones.
CLunexString NextIdentity() { return CLunexString(std::to_string(++g_elementCounter)); }

// Title and tooltip are kept among the named values, so copying, Assign and Save carry them along
// with the technical data.
constexpr const char* kCurrentTitle = "MID_CURRENT_TITLE";
constexpr const char* kCurrentTooltip = "MID_CURRENT_TOOLTIP";

}  // namespace

CConnectionElement::CConnectionElement() : m_identity(NextIdentity()) {
  ReplaceNamedValue(m_values, kElementTypeName, CVariant(CLunexString()));
  SetTechvalue(kElementInertia, GetDefaultUnit("21"), 0.0);
  SetGearRatio(1.0);
  SetTechvalue(kElementEfficiency, GetDefaultUnit("1"), 1.0);
  ReplaceNamedValue(m_values, kCurrentTitle, CVariant(CLunexString()));
  ReplaceNamedValue(m_values, kCurrentTooltip, CVariant(CLunexString()));
}

// Clone of each kind comes through here, so a clone has equal values but its own line ids on the
// page.
CConnectionElement::CConnectionElement(const CConnectionElement& other) : m_identity(NextIdentity()) {
  m_values = other.m_values;
}

bool CConnectionElement::Assign(const CConnectionElement* source) {
  if (source == nullptr) return false;
  // Assigning an element to itself skips the copy but still runs AssignExtra, whose answer is the
  // result.
  if (source != this) m_values = source->m_values;
  return AssignExtra(source);
}

bool CConnectionElement::AssignExtra(const CConnectionElement* /*source*/) { return true; }

// The stored container replaces the whole set of values, constructor defaults included. A name it
// lacks is then absent, and the numeric getters answer 0 for it.
bool CConnectionElement::Load(const CLunexString& node) {
  if (!CopyStoreContainer(JoinStoreKey(node, "DATA"), &m_values)) return false;
  const CVariant* efficiency = FindNamedValue(m_values, kElementEfficiency);
  // Present but not a technical value means the bare-number form, which is converted here so that
  // Validate and GetEfficiency can read it.
  if (efficiency != nullptr && FindTechvalue(kElementEfficiency) == nullptr) {
    // Older projects kept the efficiency as a bare number, in percent when above 1.
    const double number = efficiency->ToDouble();
    // The number has to be read before this line, because the entry that the efficiency pointer
    // refers to is removed here.
    m_values.Erase(kElementEfficiency);
    // 95 becomes 95 in unit "2", while 0.95 and exactly 1 keep their number in unit "1".
    SetTechvalue(kElementEfficiency, number > 1.0 ? "2" : "1", number);
  }
  return true;
}

bool CConnectionElement::Save(const CLunexString& node) {
  return SetStoreObject(JoinStoreKey(node, "DATA"), &m_values);
}

// The efficiency is checked before the ratio, and the first failure sets the message and ends the
// check. An efficiency that is not held as a technical value is not checked.
bool CConnectionElement::Validate() {
  if (const CQNTechvalue* efficiency = FindTechvalue(kElementEfficiency)) {
    const double value = efficiency->GetValue("1");
    // Written so that a value that is not a number fails too.
    const bool zeroForTransmission = GetKind() != kElementCoupling && value == 0.0;
    // An efficiency of 0.0 passes for a coupling but fails for a gear or belt drive; 1.0 passes
    // for every kind.
    if (!(value >= 0.0 && value <= 1.0) || zeroForTransmission) {
      SetErrorMessage(GetAppText("MSG_WRONG_EFFICIENCY_ELEMENT"));
      return false;
    }
  }
  // The negated comparison also refuses a NaN ratio, and an absent ratio reads as 0 and is refused
  // too.
  if (GetKind() != kElementCoupling && !(GetGearRatio() > 0.0)) {
    SetErrorMessage(GetAppText("MSG_WRONG_GEAR_RATIO_ELEMENT"));
    return false;
  }
  return true;
}

double CConnectionElement::GetMomentOfInertia() const {
  const CQNTechvalue* inertia = FindTechvalue(kElementInertia);
  return inertia != nullptr ? inertia->GetValue("69") : 0.0;
}

double CConnectionElement::GetGearRatio() const {
  const CVariant* ratio = FindNamedValue(m_values, kElementGearRatio);
  return ratio != nullptr ? ratio->ToDouble() : 0.0;
}

double CConnectionElement::GetEfficiency() const {
  const CQNTechvalue* efficiency = FindTechvalue(kElementEfficiency);
  return efficiency != nullptr ? efficiency->GetValue("1") : 0.0;
}

// Checked arithmetic again: inertia 0.5 and acceleration 20 give 10, and an invalid product gives
// 0.
CQNTechvalue CConnectionElement::GetInertiaTorque(const CQNTechvalue& acceleration) const {
  const CPQCalc torque = CPQCalc(GetMomentOfInertia()) * CPQCalc(acceleration.GetValue("85"));
  return CQNTechvalue("37", torque.m_valid ? torque.m_value : 0.0);
}

void CConnectionElement::SetCurrentTitle(const CLunexString& title) {
  ReplaceNamedValue(m_values, kCurrentTitle, CVariant(title));
}

CLunexString CConnectionElement::GetCurrentTitle() const {
  const CVariant* title = FindNamedValue(m_values, kCurrentTitle);
  return title != nullptr ? title->ToString(-1) : CLunexString();
}

void CConnectionElement::SetCurrentTooltip(const CLunexString& tooltip) {
  ReplaceNamedValue(m_values, kCurrentTooltip, CVariant(tooltip));
}

CLunexString CConnectionElement::GetCurrentTooltip() const {
  const CVariant* tooltip = FindNamedValue(m_values, kCurrentTooltip);
  return tooltip != nullptr ? tooltip->ToString(-1) : CLunexString();
}

// With identity "7" the key "MID_EFFICIENCY" gives "MID_EFFICIENCY_7".
CLunexString CConnectionElement::MakeLineId(const CLunexString& key) const { return key + "_" + m_identity; }

// The cast yields null for an object of another type as well as for no object. The pointer leads
// to the held value itself, so SetTechvalue can write through it; it must not be used after the
// entry is erased or replaced.
CQNTechvalue* CConnectionElement::FindTechvalue(const CLunexString& name) const {
  const CVariant* held = FindNamedValue(m_values, name);
  return held != nullptr ? dynamic_cast<CQNTechvalue*>(held->GetObject()) : nullptr;
}

void CConnectionElement::SetGearRatio(double ratio) {
  ReplaceNamedValue(m_values, kElementGearRatio, CVariant(ratio));
}

// A technical value already held is changed in place, so pointers from FindTechvalue stay usable.
// Otherwise whatever stands under the name is erased first and a new value takes its place.
void CConnectionElement::SetTechvalue(const CLunexString& name, const CLunexString& unit, double value) {
  if (CQNTechvalue* held = FindTechvalue(name)) {
    held->SetUnitAndValue(unit, value);
    return;
  }
  m_values.Erase(name);
  // A technical value is never this element's container or above it.
  (void)m_values.AddChild(name, new CQNTechvalue(unit, value));
}
