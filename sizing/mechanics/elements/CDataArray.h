// CDataArray.h - the chain of connection elements between the mechanics and the motor.
//
// Index 0 is the element next to the mechanics (the load end), the last element the one next
// to the motor. Walking forward visits index 0 first; every computation takes a flag backward
// that walks from the motor end instead, applying the same steps in reverse order.
//
// Invariants:
//  1. The chain owns its elements; clearing, assigning and removing delete them, copies clone.
//  2. The computations never change the chain.
//  3. Each step works in CPQCalc values in the fixed unit of its quantity (inertia "69", torque
//     "37", angular acceleration "85", speed "64"); an invalid step (a zero ratio, efficiency
//     or number of motors, an overflow) sets the running value to 0 and the walk goes on.
#pragma once

#include <vector>

#include "mechanics/elements/CConnectionElement.h"

class CLunexStringList;
class CQNTechvalue;

template <class Element>
class CDataArray;

template <>
class CDataArray<CConnectionElement> {
public:
  CDataArray() = default;
  CDataArray(const CDataArray& other);
  // Deep copy through the elements' Clone (new identities); nothing for the object itself.
  CDataArray& operator=(const CDataArray& other);
  virtual ~CDataArray();

  void Clear();
  int GetSize() const { return static_cast<int>(m_elements.size()); }
  // Null outside 0 .. size - 1; not a copy.
  [[nodiscard]] CConnectionElement* GetAt(int index) const;
  // Takes ownership; before the element at index when 0 <= index < size, else at the end.
  void InsertAt(int index, CConnectionElement* element);
  // Deletes the element at index; false when there is none.
  [[nodiscard]] bool RemoveAt(int index);

  // The elements' own inertia at the motor end: J := J_e + J / i_e^2 per element (unit "69").
  CQNTechvalue GetTotalInertia(bool backward) const;
  // The torque at the motor end that accelerates the elements, from the load-side angular
  // acceleration: a := a * i_e, T := J_e * a + T / (i_e * eta_e) per element (unit "37").
  CQNTechvalue GetAccelerationTorque(const CQNTechvalue& acceleration, bool backward) const;
  // As GetAccelerationTorque with power flowing from the load: T := J_e * a + T * eta_e / i_e.
  CQNTechvalue GetAccelerationTorque2(const CQNTechvalue& acceleration, bool backward) const;
  // result takes the input multiplied by every ratio; it keeps its own display unit.
  void TransformAcceleration(const CQNTechvalue& acceleration, CQNTechvalue& result, bool backward) const;
  void TransformSpeed(const CQNTechvalue& speed, CQNTechvalue& result, bool backward) const;
  // result takes the input divided by the square of every ratio.
  void ReduceInertia(const CQNTechvalue& inertia, CQNTechvalue& result, bool backward) const;
  // The load-side torque at the motor end, power flowing from the motor: divided by
  // i_e * eta_e at every element and shared by the motors once, at the first element visited
  // (an empty chain leaves the torque undivided). The result keeps the input's display unit.
  CQNTechvalue TransformTorque(const CQNTechvalue& torque, int motors, bool backward) const;
  // As TransformTorque when generating is false; with power flowing from the load the torque is
  // multiplied by eta_e / i_e instead.
  CQNTechvalue TransformTorqueEx(const CQNTechvalue& torque, int motors, bool generating,
                                 bool backward) const;
  // How many elements are of the kind.
  int CountKind(int kind) const;
  // The elements' current tooltips, from the motor end to the load end.
  void GetCurrentTooltips(CLunexStringList& tooltips) const;

private:
  // The elements in the order of the walk.
  std::vector<const CConnectionElement*> WalkOrder(bool backward) const;
  // The elements' acceleration torque (unit "37"), power from the motor or from the load.
  double AccelerationTorque(const CQNTechvalue& acceleration, bool fromLoad, bool backward) const;
  // The value multiplied by every ratio of the walk.
  double MultiplyByRatios(double value, bool backward) const;

  std::vector<CConnectionElement*> m_elements;
};

using CConnectionElementChain = CDataArray<CConnectionElement>;
