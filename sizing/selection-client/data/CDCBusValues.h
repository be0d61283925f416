// CDCBusValues.h - the five values of a drive on the DC bus, computed by the DC-bus calculators.
//
// Continuous and peak power, continuous and peak braking-resistor power (unit "49") and the peak
// energy on the bus (unit "118"). A value of -1 in its unit means "not computed"; such values are
// left out of the drive's XML description.
#pragma once

#include <iosfwd>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"

class CDCBusValues {
public:
  // All five not computed.
  CDCBusValues();

  // All five back to -1 in their own units.
  void Reset();
  void Assign(const CDCBusValues& other) { *this = other; }

  // Each value below the path as a page shows a technical value: the number at "PCont", "PMax",
  // "PZWKRd", "PZWKRMax" and "WZWKMax", its unit at the key with "_UNIT", the units on offer at
  // "_UNITS". Always true.
  [[nodiscard]] bool Save(const CLunexString& path) const;
  // All five reset, then each key that exists is read. Always true.
  [[nodiscard]] bool Load(const CLunexString& path);

  // The element ValuesOnDCBus: its opening line, one data item for each computed value (above -1
  // in unit "49", for WZWKMax "118") and its closing line, each line starting with the indentation
  // and its items with one more tab. Always true; stream errors are the caller's.
  [[nodiscard]] bool WriteXML(const CLunexString& indentation, std::ostream& out) const;

  CQNTechvalue pCont;
  CQNTechvalue pMax;
  CQNTechvalue pZwkRd;
  CQNTechvalue pZwkRMax;
  CQNTechvalue wZwkMax;
};

// One line: the indentation, a tab and the DataItem element with the name, the value's display
// text in its own unit and its unit's display text (empty when the unit has none).
void WriteDataItem(std::ostream& out, const CLunexString& name, const CLunexString& indentation,
                   const CQNTechvalue& value);
