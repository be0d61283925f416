// CDriveColumns.h - the column names of one combination list, shared by the drives made from it.
//
// The drives of a list all carry the same computed columns. Instead of a map of names per
// drive, each drive keeps its column values in a vector by slot, and the names with their slots
// live once here. One slot per distinct name: a name that occurs twice in the headers has the
// slot of its first place, so the later column overwrites the earlier as in a map by name.
//
// Invariants:
//  1. Immutable once made; drives and their copies share it across threads.
//  2. Names holding '.' have no slot: in a container such a name is a path to a child, so drives
//     keep them (and all they touch) in their container.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/text/CLunexString.h"

class CLunexStringList;

class CDriveColumns {
public:
  explicit CDriveColumns(const CLunexStringList& headers);
  // The name index points into the names of this object.
  CDriveColumns(const CDriveColumns&) = delete;
  CDriveColumns& operator=(const CDriveColumns&) = delete;

  // The slot of the name, -1 when it has none. The header at position is compared first, since
  // a row is filled in header order; position then moves past the header that gave the slot.
  // Any other name is found by its hash: values are read by name, in no order, for every
  // candidate of a search.
  int FindSlot(const CLunexString& name, int& position) const;
  // The slot of the header at the position; -1 outside the headers and for a name with '.'.
  int GetSlotOfHeader(int position) const {
    return position >= 0 && static_cast<size_t>(position) < m_slotOfHeader.size()
               ? m_slotOfHeader[static_cast<size_t>(position)]
               : -1;
  }
  // The slot's name is "J", the motor inertia, whose number text has a form of its own.
  bool IsInertiaSlot(int slot) const { return slot == m_inertiaSlot; }
  int GetSlotCount() const { return static_cast<int>(m_names.size()); }
  const CLunexString& GetName(int slot) const { return m_names[static_cast<size_t>(slot)]; }
  // The slots in byte order of their names.
  const std::vector<int>& SlotsInNameOrder() const { return m_slotsInNameOrder; }
  // The headers are exactly those the columns were made from.
  bool IsMadeFrom(const CLunexStringList& headers) const;

private:
  std::vector<CLunexString> m_headers;  // as given
  std::vector<int> m_slotOfHeader;      // -1 for a name with '.'
  std::vector<CLunexString> m_names;    // by slot
  std::vector<int> m_headerOfSlot;      // the first position of the slot's name
  std::vector<int> m_slotsInNameOrder;
  std::unordered_map<std::string_view, int> m_slotOfName;  // views of m_names
  int m_inertiaSlot = -1;
};
