// DetailsLine.cpp - the ordered line list and its store array.
#include "selection-client/motor-selection/DetailsLine.h"

#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"

// Sequence numbers start at 1. Adding A, B, A gives the order 1:A, 2:B, 3:A over two stored lines,
// so ToVector returns three entries.
bool DetailsLineList::AddLine(const DetailsLine& line) {
  ++m_lineCounter;
  m_lines[line.id] = line;
  m_order[m_lineCounter] = line.id;
  return true;
}

void DetailsLineList::AddEmptyLine() {
  DetailsLine spacer;
  spacer.style = kDetailsLineStyleValue;
  spacer.id.Format("%dEMPTY_LINE", m_spacerCounter);
  m_lines[spacer.id] = spacer;
  m_order[m_lineCounter + 1] = spacer.id;
  ++m_lineCounter;
  ++m_spacerCounter;
}

void DetailsLineList::Clear() {
  m_lines.clear();
  m_order.clear();
  m_lineCounter = 0;
  // The spacer IDs can start at 0 again only because the lines that held them are gone.
  m_spacerCounter = 0;
}

void DetailsLineList::ToVector(DetailsLineVector& out) const {
  out.clear();
  // The map walks its integer keys upwards, which gives the order of adding.
  for (const auto& [sequence, id] : m_order) {
    const auto found = m_lines.find(id);
    if (found != m_lines.end()) out.emplace_back(id, found->second);
  }
}

void WriteDetailsToStore(const CLunexString& storePath, const DetailsLineVector& lines) {
  const CLunexString arrayKey = JoinStoreKey(storePath, "DLGDATA.DLGVARS.IDD_DETAILS.DETAILS");
  // Without this, a shorter list would leave the tail of a longer earlier one: after five lines,
  // writing three would keep elements 3 and 4.
  CQNSStore::RemoveIfPresent(arrayKey);
  for (size_t i = 0; i < lines.size(); ++i) {
    const DetailsLine& line = lines[i].second;
    CLunexString element;
    element.Format("%s[%i]", arrayKey.c_str(), static_cast<int>(i));
    const auto set = [&element](const char* field, const CLunexString& text) {
      SetStoreText(JoinStoreKey(element, field), text);
    };
    set("userdata", CLunexString());
    set("style", CLunexString());
    // Both title styles blank VALUE and UNIT, but only style 6 overwrites the empty "style"
    // written above; style 7 leaves it empty.
    const bool title = line.style == kDetailsLineStyleTitle || line.style == kDetailsLineStylePlainTitle;
    if (line.style == kDetailsLineStyleTitle) set("style", "Details_TitleLine");
    set("ID", line.id);
    set("TEXT", line.text);
    set("VALUE", title ? CLunexString() : line.value);
    set("UNIT", title ? CLunexString() : line.unit);
  }
}
