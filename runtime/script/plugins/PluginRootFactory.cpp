// PluginRootFactory.cpp - the registered root-object factory and the buffer rule of host objects.
#include "script/plugins/PluginRootFactory.h"

#include <atomic>
#include <cstring>

#include "script/plugins/HostObject.h"

namespace {
// Constant-initialised to null, so CreatePluginRoot answers null until a factory is stored. Being
// atomic, it may be set and read on different threads.
std::atomic<PluginRootFactory> g_pluginRootFactory{nullptr};
}

void SetPluginRootFactory(PluginRootFactory factory) { g_pluginRootFactory.store(factory); }

quin_interface* CreatePluginRoot(IPluginScriptObject* scriptObject) {
  // Read once, so the null test and the call use the same pointer even when the factory is removed
  // in between.
  PluginRootFactory factory = g_pluginRootFactory.load();
  return factory != nullptr ? factory(scriptObject) : nullptr;
}

void CopyToPluginBuffer(const char* text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  // One byte is kept for the terminator: "abcdef" into size 4 copies 3 bytes and ends at
  // buffer[3].
  const size_t copied = length < static_cast<size_t>(size) ? length : static_cast<size_t>(size) - 1;
  if (copied > 0) std::memcpy(buffer, text, copied);
  buffer[copied] = '\0';
}
