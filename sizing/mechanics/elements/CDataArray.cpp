// CDataArray.cpp - the computations of the connection-element chain.
#include "mechanics/elements/CDataArray.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/CPQCalc.h"

namespace {

// The number of a step; an invalid step gives 0.
double StepValue(const CPQCalc& step) { return step.m_valid ? step.m_value : 0.0; }

}  // namespace

// The new chain starts with an empty m_elements, so the assignment finds nothing to delete and
// only clones.
CDataArray<CConnectionElement>::CDataArray(const CDataArray& other) { *this = other; }

// Without the test for the object itself, Clear would delete the very elements that are to be
// cloned next.
CDataArray<CConnectionElement>& CDataArray<CConnectionElement>::operator=(const CDataArray& other) {
  if (&other == this) return *this;
  Clear();
  m_elements.reserve(other.m_elements.size());
  // Cloning is what keeps ownership single: with copied pointers, both chains would delete the
  // same elements in their destructors.
  for (const CConnectionElement* element : other.m_elements) m_elements.push_back(element->Clone());
  return *this;
}

CDataArray<CConnectionElement>::~CDataArray() { Clear(); }

// The vector holds raw pointers, so emptying it alone would leak the elements; each is deleted
// first.
void CDataArray<CConnectionElement>::Clear() {
  for (CConnectionElement* element : m_elements) delete element;
  m_elements.clear();
}

// The chain keeps ownership, so the pointer must not be deleted by the caller and dangles once
// RemoveAt, Clear or an assignment has deleted the element.
CConnectionElement* CDataArray<CConnectionElement>::GetAt(int index) const {
  return index >= 0 && index < GetSize() ? m_elements[static_cast<size_t>(index)] : nullptr;
}

// With three elements, index 1 puts the new one before the old element 1 and shifts the rest
// towards the motor, while index 3 or -1 appends it at the motor end.
void CDataArray<CConnectionElement>::InsertAt(int index, CConnectionElement* element) {
  if (index >= 0 && index < GetSize()) {
    m_elements.insert(m_elements.begin() + index, element);
  } else {
    m_elements.push_back(element);
  }
}

bool CDataArray<CConnectionElement>::RemoveAt(int index) {
  if (index < 0 || index >= GetSize()) return false;
  delete m_elements[static_cast<size_t>(index)];
  m_elements.erase(m_elements.begin() + index);
  return true;
}

// Only the pointers are copied and reversed, so the chain itself keeps its order and the elements
// are not cloned.
std::vector<const CConnectionElement*> CDataArray<CConnectionElement>::WalkOrder(bool backward) const {
  std::vector<const CConnectionElement*> order(m_elements.begin(), m_elements.end());
  if (backward) std::vector<const CConnectionElement*>(order.rbegin(), order.rend()).swap(order);
  return order;
}

// The order matters because each ratio reduces only what was gathered before it. With (J 4, i 2)
// at the load and (J 1, i 2) at the motor, forward gives 4, then 1 + 4 / 4 = 2; backward gives 1,
// then 4 + 1 / 4 = 4.25.
CQNTechvalue CDataArray<CConnectionElement>::GetTotalInertia(bool backward) const {
  double inertia = 0.0;
  for (const CConnectionElement* element : WalkOrder(backward)) {
    const CPQCalc ratio(element->GetGearRatio());
    inertia = StepValue(CPQCalc(element->GetMomentOfInertia()) + CPQCalc(inertia) / (ratio * ratio));
  }
  return CQNTechvalue("69", inertia);
}

// The acceleration is multiplied by the ratio before the element's own torque is taken, so its
// inertia counts on the motor side of its ratio, as in GetTotalInertia. Two elements with J 3, i 2
// and eta 0.5 at acceleration 10 give own torques 60 and 120; the total is 120 + 60 / (2 * 0.5) =
// 180 from the motor, or 120 + 60 * 0.5 / 2 = 135 from the load.
double CDataArray<CConnectionElement>::AccelerationTorque(const CQNTechvalue& acceleration, bool fromLoad,
                                                          bool backward) const {
  double torque = 0.0;
  double running = acceleration.GetValue("85");
  for (const CConnectionElement* element : WalkOrder(backward)) {
    const CPQCalc ratio(element->GetGearRatio());
    const CPQCalc efficiency(element->GetEfficiency());
    running = StepValue(CPQCalc(running) * ratio);
    const CPQCalc own(element->GetInertiaTorque(CQNTechvalue("85", running)).GetValue("37"));
    // Losses add to what the motor must deliver, hence the division by the efficiency; when the
    // load drives, they use up part of its torque, hence the multiplication.
    torque = fromLoad ? StepValue(own + CPQCalc(torque) * efficiency / ratio)
                      : StepValue(own + CPQCalc(torque) / (ratio * efficiency));
  }
  return torque;
}

CQNTechvalue CDataArray<CConnectionElement>::GetAccelerationTorque(const CQNTechvalue& acceleration,
                                                                   bool backward) const {
  return CQNTechvalue("37", AccelerationTorque(acceleration, false, backward));
}

CQNTechvalue CDataArray<CConnectionElement>::GetAccelerationTorque2(const CQNTechvalue& acceleration,
                                                                    bool backward) const {
  return CQNTechvalue("37", AccelerationTorque(acceleration, true, backward));
}

// An empty chain returns the value unchanged; once a step has given 0, later ratios keep it at 0.
double CDataArray<CConnectionElement>::MultiplyByRatios(double value, bool backward) const {
  for (const CConnectionElement* element : WalkOrder(backward)) {
    value = StepValue(CPQCalc(value) * CPQCalc(element->GetGearRatio()));
  }
  return value;
}

// The input is read in full before result is written, so both may be the same object.
void CDataArray<CConnectionElement>::TransformAcceleration(const CQNTechvalue& acceleration,
                                                           CQNTechvalue& result, bool backward) const {
  result.SetValue("85", MultiplyByRatios(acceleration.GetValue("85"), backward));
}

void CDataArray<CConnectionElement>::TransformSpeed(const CQNTechvalue& speed, CQNTechvalue& result,
                                                    bool backward) const {
  result.SetValue("64", MultiplyByRatios(speed.GetValue("64"), backward));
}

// 100 behind ratios 2 and 5 becomes 100 / 4 = 25, then 25 / 25 = 1. The chain's own inertias are
// not included; GetTotalInertia gives those.
void CDataArray<CConnectionElement>::ReduceInertia(const CQNTechvalue& inertia, CQNTechvalue& result,
                                                   bool backward) const {
  double running = inertia.GetValue("69");
  for (const CConnectionElement* element : WalkOrder(backward)) {
    const CPQCalc ratio(element->GetGearRatio());
    running = StepValue(CPQCalc(running) / (ratio * ratio));
  }
  result.SetValue("69", running);
}

CQNTechvalue CDataArray<CConnectionElement>::TransformTorque(const CQNTechvalue& torque, int motors,
                                                             bool backward) const {
  return TransformTorqueEx(torque, motors, false, backward);
}

CQNTechvalue CDataArray<CConnectionElement>::TransformTorqueEx(const CQNTechvalue& torque, int motors,
                                                               bool generating, bool backward) const {
  CQNTechvalue result(torque);
  double running = torque.GetValue("37");
  bool first = true;
  for (const CConnectionElement* element : WalkOrder(backward)) {
    const CPQCalc ratio(element->GetGearRatio());
    const CPQCalc efficiency(element->GetEfficiency());
    // The motors share the load once; dividing at every element would shrink it by n per element.
    const CPQCalc share(first ? static_cast<double>(motors) : 1.0);
    first = false;
    running = generating ? StepValue(CPQCalc(running) * efficiency / (ratio * share))
                         : StepValue(CPQCalc(running) / ((ratio * efficiency) * share));
  }
  result.SetValue("37", running);
  return result;
}

int CDataArray<CConnectionElement>::CountKind(int kind) const {
  int count = 0;
  for (const CConnectionElement* element : m_elements) count += element->GetKind() == kind ? 1 : 0;
  return count;
}

// The reverse walk makes entry 0 the last chain element, which matches the picture's position 0 at
// the motor end.
void CDataArray<CConnectionElement>::GetCurrentTooltips(CLunexStringList& tooltips) const {
  tooltips.Clear();
  for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) tooltips.Add((*it)->GetCurrentTooltip());
}
