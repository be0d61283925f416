// iquin_impl.h - the root object a plug-in receives (quin_interface, version "1.00").
//
// It hands out the storage and script objects and offers the running application's services:
// language, translation, unit system, program folder and temporary file names. Without a
// running application those give their neutral answers (no language, the text id as its own
// translation, SI units, no folder, no file name). The application installs Create as the
// plug-in root factory (PluginRootFactory.h) while it runs.
#pragma once

#include "script/plugins/HostObject.h"

class IPluginScriptObject;

class iquin_impl final : public THostObject<quin_interface> {
public:
  // scriptObject: the plug-in's script object, may be null.
  explicit iquin_impl(IPluginScriptObject* scriptObject);

  // The factory: a new root object for the script object.
  static quin_interface* Create(IPluginScriptObject* scriptObject);

  qnstorage_interface* CreateStorage() override;
  orbisk_interface* CreateScript() override;
  [[nodiscard]] bool AddMethodByKey(int32_t key, int32_t argumentCount) override;
  [[nodiscard]] bool AddMethod(const char* name, int32_t argumentCount) override;
  void SetLanguage(const char* languageId) override;
  void GetLanguage(char* buffer, int32_t size) override;
  void Translate(const char* textId, char* buffer, int32_t size) override;
  bool IsMetric() override;
  void SetMetric(bool metric) override;
  // The program folder; with second set the same folder with a trailing "/".
  void GetFolder(char* buffer, int32_t size, bool second) override;
  void CreateTempFileName(char* buffer, int32_t size, const char* extension, const char* folder) override;

  // The store path CreateStorage works under while no script runs.
  static constexpr const char* kDefaultSessionPath = "SN1";

private:
  IPluginScriptObject* m_scriptObject;
};
