// IPluginScriptObject.h - what the host's callback objects need of a plug-in's script object.
//
// The script class of the dynamic plug-in implements this: its plug-in declares script methods
// through the root object it was given, and may ask for the script object itself.
#pragma once

#include <cstdint>

#include "script/engine/values/OBVal.h"

class IPluginScriptObject {
public:
  // Registers a script method under the interned key with the argument count (-1: any), whose
  // calls go to the plug-in. False when it cannot be registered.
  [[nodiscard]] virtual bool AddMethodByKey(int32_t key, int32_t argumentCount) = 0;
  // A new reference to the script object (a value, so the object does not keep itself alive).
  virtual QNB::OBVal GetScriptValue() const = 0;

protected:
  ~IPluginScriptObject() = default;
};
