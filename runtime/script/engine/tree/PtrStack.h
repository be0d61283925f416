// PtrStack.h - QNB::PtrStack, a stack of owned pointers that deletes what it still holds.
//
// The parser keeps full-ecma hoisting blocks and spare initialisation blocks on such stacks. A
// pointer popped off belongs to the caller again; whatever is still on the stack when it is
// destroyed (a parse abandoned half way) is deleted with it. Syntax-tree nodes are deleted with
// their whole subtree (TreeNode::DeleteTree), since a node never deletes its own children.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

class TreeNode;

// Deletes a node and every node below it (defined with TreeNode).
void DeleteTreeNodeSubtree(TreeNode* node);

namespace QNB {

template <class T>
class PtrStack {
public:
  PtrStack() = default;
  PtrStack(const PtrStack&) = delete;
  PtrStack& operator=(const PtrStack&) = delete;
  ~PtrStack() { Clear(); }

  // Takes ownership of the pointer (null is pushed as null).
  void Push(T* item) { m_items.push_back(item); }
  // The top pointer, handed back to the caller; null when the stack is empty.
  [[nodiscard]] T* Pop() {
    if (m_items.empty()) return nullptr;
    T* item = m_items.back();
    m_items.pop_back();
    return item;
  }
  // The top pointer, still owned by the stack; null when empty.
  T* Top() const { return m_items.empty() ? nullptr : m_items.back(); }
  bool IsEmpty() const noexcept { return m_items.empty(); }
  size_t Size() const noexcept { return m_items.size(); }
  // Deletes every pointer still held, the top first.
  void Clear() {
    while (!m_items.empty()) {
      T* item = m_items.back();
      m_items.pop_back();
      if constexpr (std::is_same_v<T, TreeNode>) {
        DeleteTreeNodeSubtree(item);
      } else {
        delete item;
      }
    }
  }

private:
  std::vector<T*> m_items;
};

}  // namespace QNB
