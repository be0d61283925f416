// iqnstorage_impl.cpp - the value store's operations for plug-ins; null paths give neutral answers.
#include "host/plugins/iqnstorage_impl.h"

#include "catalogue/store/CQNSStore.h"

// Passes a plug-in's storage calls on to the static functions of the global value store. Each
// operation tests its pointers first, and the short-circuit keeps a null path from reaching the
// store. Text results are copied into the caller's buffer, with the return value telling whether
// the store had an answer. The session handler is only held; no operation reads through it.
iqnstorage_impl::iqnstorage_impl(const CLunexString& sessionPath)
    : THostObject<qnstorage_interface>("qnstorage_interface", u"1.00"), m_session(sessionPath) {}

// False stands for a stored false as well as for a failed read; Exists helps to tell them apart.
bool iqnstorage_impl::GetBool(const char* path) {
  bool value = false;
  return path != nullptr && CQNSStore::GetBool(path, value) && value;
}

// The condition runs before value is read, so the result is what the store wrote, or 0.0 on
// failure.
double iqnstorage_impl::GetDouble(const char* path) {
  double value = 0.0;
  return path != nullptr && CQNSStore::GetDouble(path, value) ? value : 0.0;
}

int32_t iqnstorage_impl::GetInt(const char* path) {
  int value = 0;
  return path != nullptr && CQNSStore::GetInt(path, value) ? value : 0;
}

// The buffer is written on failure too, with an empty text, so the caller never reads old content.
// The result reports the lookup only, not whether the text fitted.
bool iqnstorage_impl::GetString(const char* path, char* buffer, int32_t size) {
  CLunexString text;
  const bool found = path != nullptr && CQNSStore::GetString(path, text);
  CopyToPluginBuffer(found ? text.c_str() : "", buffer, size);
  return found;
}

bool iqnstorage_impl::SetBool(const char* path, bool value) {
  return path != nullptr && CQNSStore::SetBool(path, value);
}

bool iqnstorage_impl::SetDouble(const char* path, double value) {
  return path != nullptr && CQNSStore::SetDouble(path, value);
}

bool iqnstorage_impl::SetInt(const char* path, int32_t value) {
  return path != nullptr && CQNSStore::SetInt(path, value);
}

// A null text is stored as an empty one; it does not remove the entry.
bool iqnstorage_impl::SetString(const char* path, const char* text) {
  return path != nullptr && CQNSStore::SetValueText(path, text != nullptr ? text : "");
}

// The store takes the target first: SetAlias("A", "B") here becomes SetAlias("B", "A", false)
// there. Swapping them would reverse the alias.
bool iqnstorage_impl::SetAlias(const char* path, const char* targetPath) {
  return path != nullptr && targetPath != nullptr && CQNSStore::SetAlias(targetPath, path, false);
}

bool iqnstorage_impl::GetAlias(const char* path, char* buffer, int32_t size) {
  CLunexString target;
  const bool found = path != nullptr && CQNSStore::GetAlias(path, target);
  CopyToPluginBuffer(found ? target.c_str() : "", buffer, size);
  return found;
}

bool iqnstorage_impl::Remove(const char* path) { return path != nullptr && CQNSStore::Remove(path); }

bool iqnstorage_impl::Exists(const char* path) { return path != nullptr && CQNSStore::Exists(path); }

// The index goes to the store unchecked; when the store refuses it, the buffer gets an empty text.
bool iqnstorage_impl::GetKeyAt(const char* path, int32_t index, char* buffer, int32_t size) {
  CLunexString name;
  const bool found = path != nullptr && CQNSStore::GetKeyAt(path, index, name);
  CopyToPluginBuffer(found ? name.c_str() : "", buffer, size);
  return found;
}

int32_t iqnstorage_impl::Count(const char* path) { return path != nullptr ? CQNSStore::GetCount(path) : 0; }

bool iqnstorage_impl::ReindexArray(const char* path) {
  return path != nullptr && CQNSStore::ReindexArray(path);
}

// Source comes first here and in the store call, unlike SetAlias.
bool iqnstorage_impl::Copy(const char* sourcePath, const char* targetPath) {
  return sourcePath != nullptr && targetPath != nullptr && CQNSStore::Copy(sourcePath, targetPath);
}

bool iqnstorage_impl::Move(const char* sourcePath, const char* targetPath) {
  return sourcePath != nullptr && targetPath != nullptr && CQNSStore::Move(sourcePath, targetPath);
}
