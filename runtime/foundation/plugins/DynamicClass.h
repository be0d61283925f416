// DynamicClass.h - PDL::DynamicClass, the base of every object that crosses the plug-in boundary.
//
// A plug-in library exports one creator per class, named "Create" followed by the class name,
// with C linkage, no arguments and a new object derived from this class as result. Both sides
// call each other only through the tables of virtual operations, so the order of declaration
// below and in every derived interface is the binary contract. Under the Itanium C++ ABI the
// virtual destructor takes two slots (complete and deleting), so the slot numbers agree only
// among libraries built for this project with these headers.
#pragma once

namespace PDL {

class DynamicClass {
public:
  // The name of the interface the object implements (a text of the object's own, never freed).
  virtual const char* GetInterfaceName() = 0;
  virtual ~DynamicClass() = default;
};

// The creator a plug-in library exports for each of its classes.
using CreatorFunction = DynamicClass* (*)();

}  // namespace PDL
