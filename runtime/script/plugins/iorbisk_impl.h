// iorbisk_impl.h - the script engine as a plug-in sees it (orbisk_interface, version "1.02").
//
// Evaluations and script runs go to the process-wide script manager and happen in the script
// context running on the calling thread; the plug-in's script object, when there is one, is
// the one its root object was made for.
#pragma once

#include "script/plugins/HostObject.h"

class IPluginScriptObject;
class QNBExecuter;

class iorbisk_impl final : public THostObject<orbisk_interface> {
public:
  // scriptObject may be null.
  explicit iorbisk_impl(IPluginScriptObject* scriptObject);

  number_interface* NewValue() override;
  number_interface* GetPluginObject() override;
  int32_t InternKey(const char* name) override;
  const char* KeyName(int32_t key) override;
  [[nodiscard]] bool Eval(const char* source, number_interface* result, int32_t flags) override;
  [[nodiscard]] bool RunScript(const char* scriptName, number_interface* result) override;
  // Without a native object, the object is made as the runtime makes objects of a class without
  // a constructor call; with one, a dynamic plug-in class binds it (its AttachNative).
  number_interface* NewObject(int32_t classKey, PDL::DynamicClass* native) override;

  // Bits of Eval's flag word.
  static constexpr int32_t kEvalShowErrors = 0x1;
  static constexpr int32_t kEvalRestricted = 0x2;

private:
  QNBExecuter* m_executer;
  IPluginScriptObject* m_scriptObject;
};
