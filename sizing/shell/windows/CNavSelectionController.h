// CNavSelectionController.h - the navigation strip's items in groups and the selected one.
//
// A strip shows the bitmaps of the current group side by side, each bitmap's entry line aligned
// with the previous one's exit line. The controller owns its groups, their items and so their
// bitmaps; it only knows the views that show it, and must outlive them. Nothing is selected
// (-1, -1) until Select succeeds; a new selection is posted (never sent) to every view that has
// a window as kNavSelectionChanged with the item's id as lParam.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "results/pictures/CDIB.h"
#include "shell/windows/CShellWindow.h"

// The message a view receives when the selection changed.
inline constexpr uint32_t kNavSelectionChanged = kWmApp + 42;

class CNavSelectionBmp : public CDIB {
public:
  // Loads the file; a negative entry or exit line becomes half the height. A file that does not
  // load leaves width and height 0.
  CNavSelectionBmp(const CLunexString& fileName, int entryLine, int exitLine);

  const CLunexString& GetFileName() const { return m_fileName; }
  int GetOwnerId() const { return m_ownerId; }
  void SetOwnerId(int id) { m_ownerId = id; }
  int GetEntryLine() const { return m_entryLine; }
  int GetExitLine() const { return m_exitLine; }

private:
  CLunexString m_fileName;
  int m_ownerId = -1;
  int m_entryLine = 0;
  int m_exitLine = 0;
};

class CNavSelectionItem {
public:
  // Takes the bitmap (may be null) and writes the id into it.
  CNavSelectionItem(int32_t id, CNavSelectionBmp* bitmap);

  int32_t GetId() const { return m_id; }
  CNavSelectionBmp* GetBitmap() const { return m_bitmap.get(); }

private:
  int32_t m_id;
  std::unique_ptr<CNavSelectionBmp> m_bitmap;
};

class CNavSelectionController {
public:
  CNavSelectionController() = default;
  CNavSelectionController(const CNavSelectionController&) = delete;
  CNavSelectionController& operator=(const CNavSelectionController&) = delete;

  // Appends an empty group.
  void AddGroup();
  // Takes the item into the last group (the first group is made when there is none); null is
  // ignored.
  void AddItem(CNavSelectionItem* item);
  // A view to tell about selection changes; not owned.
  void AddView(CShellWindow* view);

  // The same selection: true, nothing posted. An existing item: selected, posted, true.
  // Otherwise false, the selection unchanged.
  [[nodiscard]] bool Select(int group, int index);
  [[nodiscard]] bool SelectFirst() { return Select(0, 0); }
  CNavSelectionItem* GetCurrentItem() const { return m_currentItem; }
  // -1 when nothing is selected.
  int32_t GetCurrentItemId() const { return m_currentItem != nullptr ? m_currentItem->GetId() : -1; }
  int GetCurrentGroup() const { return m_currentGroup; }
  // Appends the current group's bitmaps in order; false when there is no current group or it
  // holds no items.
  [[nodiscard]] bool GetCurrentBitmaps(std::vector<CNavSelectionBmp*>& bitmaps) const;

private:
  std::vector<std::vector<std::unique_ptr<CNavSelectionItem>>> m_groups;
  std::vector<CShellWindow*> m_views;
  int m_currentGroup = -1;
  int m_currentIndex = -1;
  CNavSelectionItem* m_currentItem = nullptr;
};
