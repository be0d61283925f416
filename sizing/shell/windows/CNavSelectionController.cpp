// CNavSelectionController.cpp - the strip's bitmaps, items, groups and selection.
#include "shell/windows/CNavSelectionController.h"

// Builds up the groups of items and moves the selection between them. Each item goes into the last
// group, so groups are filled in the order they are added. Select checks the position, records it
// and then posts the item's id to the views, which fetch the current bitmaps from here when they
// draw.
CNavSelectionBmp::CNavSelectionBmp(const CLunexString& fileName, int entryLine, int exitLine)
    : m_fileName(fileName), m_entryLine(entryLine), m_exitLine(exitLine) {
  // A bitmap that does not load is drawn empty; IsLoaded tells.
  (void)LoadFromFile(fileName);
  if (m_entryLine < 0) m_entryLine = GetHeight() / 2;
  if (m_exitLine < 0) m_exitLine = GetHeight() / 2;
}

CNavSelectionItem::CNavSelectionItem(int32_t id, CNavSelectionBmp* bitmap) : m_id(id), m_bitmap(bitmap) {
  // The strip window compares this id with the selected item's id to find the bitmap to frame.
  if (m_bitmap != nullptr) m_bitmap->SetOwnerId(id);
}

void CNavSelectionController::AddGroup() { m_groups.emplace_back(); }

void CNavSelectionController::AddItem(CNavSelectionItem* item) {
  if (item == nullptr) return;
  if (m_groups.empty()) AddGroup();
  m_groups.back().emplace_back(item);
}

void CNavSelectionController::AddView(CShellWindow* view) { m_views.push_back(view); }

bool CNavSelectionController::Select(int group, int index) {
  if (group == m_currentGroup && index == m_currentIndex) return true;
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return false;
  const auto& items = m_groups[static_cast<size_t>(group)];
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  CNavSelectionItem* item = items[static_cast<size_t>(index)].get();
  if (item == nullptr) return false;
  // Group, index and item change together, after the last check, so a refused call leaves the old
  // selection whole.
  m_currentGroup = group;
  m_currentIndex = index;
  m_currentItem = item;
  for (CShellWindow* view : m_views) {
    // The window exists (checked), so the message is queued.
    if (view != nullptr && view->HasWindow()) (void)view->PostMessage(kNavSelectionChanged, 0, item->GetId());
  }
  return true;
}

bool CNavSelectionController::GetCurrentBitmaps(std::vector<CNavSelectionBmp*>& bitmaps) const {
  if (m_currentGroup < 0 || m_currentGroup >= static_cast<int>(m_groups.size())) return false;
  const auto& items = m_groups[static_cast<size_t>(m_currentGroup)];
  if (items.empty()) return false;
  // AddItem keeps null items out, but a bitmap may be null. It is passed on all the same, so that
  // a position in the list equals the item's index for Select.
  for (const auto& item : items) bitmaps.push_back(item->GetBitmap());
  return true;
}
