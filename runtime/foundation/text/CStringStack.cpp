// CStringStack.cpp - a stack of strings and a stack of objects.
#include "foundation/text/CStringStack.h"

const CRuntimeClass CStringStack::kRuntimeClass = {"CStringStack", 1,
                                                   [] { return std::unique_ptr<CObject>(new CStringStack); }};
const CRuntimeClass CObStack::kRuntimeClass = {"CObStack", 1,
                                               [] { return std::unique_ptr<CObject>(new CObStack); }};

bool CStringStack::Pop(CString& text) {
  text.Empty();
  if (m_items.empty()) return false;
  // Push adds at the front, so the front is the top. The text is copied out first because
  // pop_front destroys the entry.
  text = m_items.front();
  m_items.pop_front();
  return true;
}

void CStringStack::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteCount(static_cast<uint32_t>(m_items.size()));
    // Entries go out from the top down and loading appends each with push_back, so the order
    // survives: after Push A and Push B the archive holds 2, B, A, and B is on top again.
    for (const CString& text : m_items) archive.WriteString(text.Str());
    return;
  }
  m_items.clear();
  uint32_t count = 0;
  if (!archive.ReadCount(count, 1)) return;
  for (uint32_t i = 0; i < count; ++i) {
    CString text;
    if (!archive.ReadString(text)) {
      // Drops the entries read so far, so a failed load leaves an empty stack and not a partial
      // one.
      m_items.clear();
      return;
    }
    m_items.push_back(text);
  }
}

std::unique_ptr<CObject> CObStack::Pop() {
  if (m_items.empty()) return nullptr;
  // Moves ownership out before pop_front, which would otherwise destroy the object. A null result
  // can also be a stored null entry, so callers use IsEmpty to tell the two apart.
  std::unique_ptr<CObject> top = std::move(m_items.front());
  m_items.pop_front();
  return top;
}

void CObStack::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteCount(static_cast<uint32_t>(m_items.size()));
    for (const auto& object : m_items) archive.WriteObject(object.get());
    return;
  }
  m_items.clear();
  uint32_t count = 0;
  // Every entry takes at least its two-byte tag.
  if (!archive.ReadCount(count, 2)) return;
  for (uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<CObject> object;
    if (!archive.ReadObject(object)) {
      m_items.clear();
      return;
    }
    m_items.push_back(std::move(object));
  }
}
