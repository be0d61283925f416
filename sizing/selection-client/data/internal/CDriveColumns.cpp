// CDriveColumns.cpp - slots of a list's column names.
#include "selection-client/data/internal/CDriveColumns.h"

#include <algorithm>

#include "foundation/text/CLunexStringList.h"

// Turns the header names of a list into slots, the places where drives keep their column values.
// The constructor builds the tables in one pass over the headers and derives the hash index and
// the name order from the finished names; after that nothing changes. FindSlot then serves reads
// and writes by name, and IsMadeFrom tells whether a list's headers can reuse the object.
CDriveColumns::CDriveColumns(const CLunexStringList& headers) {
  const int count = headers.GetSize();
  m_headers.reserve(static_cast<size_t>(count));
  m_slotOfHeader.reserve(static_cast<size_t>(count));
  for (int position = 0; position < count; ++position) {
    const CLunexString& name = headers[position];
    m_headers.push_back(name);
    int slot = -1;
    if (name.Find('.') < 0) {
      const auto earlier = std::find(m_names.begin(), m_names.end(), name);
      slot = static_cast<int>(earlier - m_names.begin());
      if (earlier == m_names.end()) {
        m_names.push_back(name);
        m_headerOfSlot.push_back(position);
      }
    }
    m_slotOfHeader.push_back(slot);
  }
  const auto inertia = std::find(m_names.begin(), m_names.end(), CLunexString("J"));
  if (inertia != m_names.end()) m_inertiaSlot = static_cast<int>(inertia - m_names.begin());
  // Filled only now that m_names is complete: the keys are views into its strings, which a growing
  // vector could move.
  m_slotOfName.reserve(m_names.size());
  for (size_t slot = 0; slot < m_names.size(); ++slot)
    m_slotOfName.emplace(std::string_view(m_names[slot]), static_cast<int>(slot));
  m_slotsInNameOrder.resize(m_names.size());
  for (size_t slot = 0; slot < m_names.size(); ++slot) m_slotsInNameOrder[slot] = static_cast<int>(slot);
  std::sort(m_slotsInNameOrder.begin(), m_slotsInNameOrder.end(),
            [this](int left, int right) { return GetName(left) < GetName(right); });
}

int CDriveColumns::FindSlot(const CLunexString& name, int& position) const {
  if (position >= 0 && static_cast<size_t>(position) < m_headers.size() &&
      m_headers[static_cast<size_t>(position)] == name) {
    // The slot is -1 for a name with '.', yet the position still moves on, so the next header is
    // again met directly.
    return m_slotOfHeader[static_cast<size_t>(position++)];
  }
  const auto found = m_slotOfName.find(std::string_view(name));
  if (found == m_slotOfName.end()) return -1;
  // With headers J, n, M and position 0, asking for M gives slot 2 and position 3.
  position = m_headerOfSlot[static_cast<size_t>(found->second)] + 1;
  return found->second;
}

// The order counts as well as the names, because slots follow header positions.
bool CDriveColumns::IsMadeFrom(const CLunexStringList& headers) const {
  if (static_cast<size_t>(headers.GetSize()) != m_headers.size()) return false;
  for (size_t position = 0; position < m_headers.size(); ++position) {
    if (headers[static_cast<int>(position)] != m_headers[position]) return false;
  }
  return true;
}
