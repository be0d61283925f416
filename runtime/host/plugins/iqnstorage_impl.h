// iqnstorage_impl.h - typed access to the value store for plug-ins (qnstorage_interface).
//
// The object keeps a store handler opened on the session path it was made for, so that the
// session's node exists while the plug-in works; every operation itself takes full store paths
// from the root of the global value store.
#pragma once

#include "catalogue/store/CQNSStoreHandler.h"
#include "script/plugins/HostObject.h"

class iqnstorage_impl final : public THostObject<qnstorage_interface> {
public:
  explicit iqnstorage_impl(const CLunexString& sessionPath);

  // The session path the object was made for.
  const CLunexString& GetSessionPath() const { return m_session.GetPath(); }

  [[nodiscard]] bool GetBool(const char* path) override;
  double GetDouble(const char* path) override;
  int32_t GetInt(const char* path) override;
  [[nodiscard]] bool GetString(const char* path, char* buffer, int32_t size) override;
  [[nodiscard]] bool SetBool(const char* path, bool value) override;
  [[nodiscard]] bool SetDouble(const char* path, double value) override;
  [[nodiscard]] bool SetInt(const char* path, int32_t value) override;
  [[nodiscard]] bool SetString(const char* path, const char* text) override;
  [[nodiscard]] bool SetAlias(const char* path, const char* targetPath) override;
  [[nodiscard]] bool GetAlias(const char* path, char* buffer, int32_t size) override;
  [[nodiscard]] bool Remove(const char* path) override;
  [[nodiscard]] bool Exists(const char* path) override;
  [[nodiscard]] bool GetKeyAt(const char* path, int32_t index, char* buffer, int32_t size) override;
  int32_t Count(const char* path) override;
  [[nodiscard]] bool ReindexArray(const char* path) override;
  [[nodiscard]] bool Copy(const char* sourcePath, const char* targetPath) override;
  [[nodiscard]] bool Move(const char* sourcePath, const char* targetPath) override;

private:
  CQNSStoreHandler m_session;
};
