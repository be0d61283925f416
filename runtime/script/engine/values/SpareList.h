// SpareList.h - CSpareList, released items kept per thread for the next use.
//
// The engine's hottest paths release and make the same kind of item again and again (the
// member nodes of a call's activation table, the memory of node results); an item kept here
// saves an allocation and a free. The list is per thread, as tables and trees are not locked.
// Limit bounds what one large release leaves behind. Once the thread's list is destroyed
// (thread or process end), Take finds nothing and Offer refuses, so callers free at once.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// For items whose destructor frees them.
template <typename Item>
void SpareListKeepsNothing(Item& /*item*/) {}

// Release frees an item still on the list when the list is destroyed.
template <typename Item, size_t Limit, void (*Release)(Item&) = &SpareListKeepsNothing<Item>>
class CSpareList {
public:
  // Moves a kept item into out; false when there is none.
  static bool Take(Item& out) {
    std::vector<Item>* items = Items();
    if (items == nullptr || items->empty()) return false;
    out = std::move(items->back());
    items->pop_back();
    return true;
  }
  // Keeps the item (moved from); false, item untouched, when the list is full or gone.
  static bool Offer(Item& item) {
    std::vector<Item>* items = Items();
    if (items == nullptr || items->size() >= Limit) return false;
    items->push_back(std::move(item));
    return true;
  }

private:
  struct CHolder {
    std::vector<Item> items;
    ~CHolder() {
      for (Item& item : items) Release(item);
      s_items = nullptr;
      s_gone = true;
    }
  };
  // The thread's list; null before the first use and after the end. The plain pointer is read
  // on every call, the holder (which needs a thread-exit destructor) only at the first.
  static std::vector<Item>* Items() {
    if (s_items != nullptr || s_gone) return s_items;
    static thread_local CHolder holder;
    s_items = &holder.items;
    return s_items;
  }
  static inline thread_local std::vector<Item>* s_items = nullptr;
  static inline thread_local bool s_gone = false;
};
