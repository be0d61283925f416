// CDCBusValues.cpp - the DC-bus values in the store and in the drive's XML description.
#include "selection-client/data/CDCBusValues.h"

#include <ostream>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"

namespace {

constexpr const char* kPowerUnit = "49";
constexpr const char* kEnergyUnit = "118";
constexpr double kNotComputed = -1.0;

// The five values with their store and XML names, in their order.
struct CDCBusEntry {
  const char* name;
  const char* unit;
  CQNTechvalue CDCBusValues::*value;
};
constexpr CDCBusEntry kDCBusEntries[] = {
    {"PCont", kPowerUnit, &CDCBusValues::pCont},      {"PMax", kPowerUnit, &CDCBusValues::pMax},
    {"PZWKRd", kPowerUnit, &CDCBusValues::pZwkRd},    {"PZWKRMax", kPowerUnit, &CDCBusValues::pZwkRMax},
    {"WZWKMax", kEnergyUnit, &CDCBusValues::wZwkMax},
};

}  // namespace

CDCBusValues::CDCBusValues()
    : pCont(kPowerUnit, kNotComputed),
      pMax(kPowerUnit, kNotComputed),
      pZwkRd(kPowerUnit, kNotComputed),
      pZwkRMax(kPowerUnit, kNotComputed),
      wZwkMax(kEnergyUnit, kNotComputed) {}

void CDCBusValues::Reset() {
  for (const CDCBusEntry& entry : kDCBusEntries) (this->*entry.value).SetValue(kNotComputed);
}

bool CDCBusValues::Save(const CLunexString& path) const {
  for (const CDCBusEntry& entry : kDCBusEntries) {
    // The store refuses a write only for a path through a leaf; the record is then not saved there.
    (void)WriteTechvalueToStore(&(this->*entry.value), JoinStoreKey(path, entry.name));
  }
  return true;
}

bool CDCBusValues::Load(const CLunexString& path) {
  Reset();
  // A key that is absent leaves its value not computed.
  for (const CDCBusEntry& entry : kDCBusEntries) {
    (void)ReadTechvalueFromStore(&(this->*entry.value), JoinStoreKey(path, entry.name));
  }
  return true;
}

bool CDCBusValues::WriteXML(const CLunexString& indentation, std::ostream& out) const {
  out << indentation << "<ValuesOnDCBus>" << std::endl;
  for (const CDCBusEntry& entry : kDCBusEntries) {
    const CQNTechvalue& value = this->*entry.value;
    if (value.GetValue(entry.unit) > kNotComputed) WriteDataItem(out, entry.name, indentation, value);
  }
  out << indentation << "</ValuesOnDCBus>" << std::endl;
  return true;
}

void WriteDataItem(std::ostream& out, const CLunexString& name, const CLunexString& indentation,
                   const CQNTechvalue& value) {
  out << indentation << "\t<DataItem><Name>" << name << "</Name><Value>"
      << FormatTechValueText(value, GetUnitFormatTable(), false, false) << "</Value><Unit>"
      << value.GetUnitText() << "</Unit></DataItem>" << std::endl;
}
