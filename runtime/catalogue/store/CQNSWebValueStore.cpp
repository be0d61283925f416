// CQNSWebValueStore.cpp - IWebValueStore over a value-store map.
#include "catalogue/store/CQNSWebValueStore.h"

#include "catalogue/store/JsonToStore.h"
#include "catalogue/store/QNSKeyList.h"

bool CQNSWebValueStore::GetText(const CLunexString& path, CLunexString& text) {
  // The store empties its output on failure; the interface leaves the caller's text untouched.
  CLunexString found;
  if (!CQNSStore::GetString(path, found, m_store)) return false;
  text = found;
  return true;
}

int CQNSWebValueStore::GetCount(const CLunexString& path) { return CQNSStore::GetCount(path, m_store); }

bool CQNSWebValueStore::SetText(const CLunexString& path, const CLunexString& text) {
  return CQNSStore::SetValueText(path, text, m_store);
}

// Removing a path that holds nothing is no failure for the web pages.
void CQNSWebValueStore::Remove(const CLunexString& path) { (void)CQNSStore::Remove(path, m_store); }

bool CQNSWebValueStore::ReadJsonIntoStore(const CLunexString& path, const CLunexString& text) {
  return ReadJsonTextIntoStore(text, QNSKeyList(path), m_store);
}
