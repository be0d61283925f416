// CFileExtServer.cpp - shared lists of file extensions.
#include "catalogue/format/CFileExtServer.h"

// Splits each distinct text once; map entries never move, so lists handed out earlier survive
// later insertions.
const CLunexStringList* CFileExtServer::GetExtensions(const CLunexString& extensionText) {
  if (extensionText.IsEmpty()) return nullptr;
  auto [entry, inserted] = m_lists.try_emplace(extensionText);
  if (inserted) entry->second.Split(extensionText, ',', true);
  return &entry->second;
}
