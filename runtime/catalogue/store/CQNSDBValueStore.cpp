// CQNSDBValueStore.cpp - the database server's view of the value store.
#include "catalogue/store/CQNSDBValueStore.h"

bool CQNSDBValueStore::GetText(const CLunexString& path, CLunexString& text) {
  if (!CQNSStore::Exists(path, m_store)) return false;
  CLunexString value;
  if (!CQNSStore::GetString(path, value, m_store)) return false;
  text = value;
  return true;
}

// The store makes the object nodes of a path when a child is set; a child set and removed again
// leaves the node empty. A path that runs through a leaf takes no child and stays as it is.
void CQNSDBValueStore::EnsureObjectNode(const CLunexString& path) {
  if (CQNSStore::Exists(path, m_store)) return;
  const CLunexString probe = path + ".DUMMY";
  if (CQNSStore::SetString(probe, "", m_store)) (void)CQNSStore::Remove(probe, m_store);
}

// A setter whose path the store refuses (through a leaf, say) writes nothing; the server's copy
// goes on with the next field, as it does for a field it cannot read.
void CQNSDBValueStore::SetBool(const CLunexString& path, bool value) {
  (void)CQNSStore::SetBool(path, value, m_store);
}

void CQNSDBValueStore::SetInt(const CLunexString& path, int value) {
  (void)CQNSStore::SetInt(path, value, m_store);
}

void CQNSDBValueStore::SetDouble(const CLunexString& path, double value) {
  (void)CQNSStore::SetDouble(path, value, m_store);
}

void CQNSDBValueStore::SetText(const CLunexString& path, const CLunexString& value) {
  (void)CQNSStore::SetString(path, value, m_store);
}
