// CStringStack.h - a stack of strings and a stack of objects, archived as the framework's lists.
//
// Both are lists whose head is the top of the stack. In an archive a stack is a count followed by
// its entries from the top down: strings in the framework's string form, objects each with its
// object tag and fields. The object stack owns its objects; loading one creates only objects of
// the classes the archive allows (CArchive::AllowClass), and an entry may be none.
#pragma once

#include <deque>
#include <memory>

#include "platform/framework/CArchive.h"
#include "platform/framework/CString.h"

class CStringStack : public CObject {
public:
  static const CRuntimeClass kRuntimeClass;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void Push(const CString& text) { m_items.push_front(text); }
  // Takes the top string off; false (text emptied) when the stack is empty.
  [[nodiscard]] bool Pop(CString& text);
  bool IsEmpty() const { return m_items.empty(); }
  int GetCount() const { return static_cast<int>(m_items.size()); }
  void RemoveAll() { m_items.clear(); }

  // Loading replaces the contents; on broken data the archive's error is set and the stack is
  // left empty.
  void Serialize(CArchive& archive) override;

private:
  std::deque<CString> m_items;
};

class CObStack : public CObject {
public:
  static const CRuntimeClass kRuntimeClass;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  void Push(std::unique_ptr<CObject> object) { m_items.push_front(std::move(object)); }
  // Takes the top object off; null when the stack is empty (or the entry is none).
  std::unique_ptr<CObject> Pop();
  bool IsEmpty() const { return m_items.empty(); }
  int GetCount() const { return static_cast<int>(m_items.size()); }
  void RemoveAll() { m_items.clear(); }

  // Loading replaces the contents; on broken data the archive's error is set and the stack is
  // left empty.
  void Serialize(CArchive& archive) override;

private:
  std::deque<std::unique_ptr<CObject>> m_items;
};
