// HostObject.h - the shared part of the host's callback objects handed to plug-ins.
//
// THostObject implements the leading operations of quin_interface, qnstorage_interface and
// orbisk_interface (HostInterfaces.h): the interface name and version given, nothing in the
// operations without arguments, 0 from the reserved ones.
#pragma once

#include <cstdint>

#include "foundation/plugins/HostInterfaces.h"

template <class Interface>
class THostObject : public Interface {
public:
  THostObject(const char* interfaceName, const char16_t* version)
      : m_interfaceName(interfaceName), m_version(version) {}

  const char* GetInterfaceName() override { return m_interfaceName; }
  void Initialize() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  const char16_t* GetVersion() override { return m_version; }
  intptr_t Reserved6(intptr_t /*argument*/) override { return 0; }
  intptr_t Reserved7(intptr_t /*first*/, intptr_t /*second*/) override { return 0; }

private:
  const char* m_interfaceName;
  const char16_t* m_version;
};

// Copies the text into a plug-in's buffer: nothing for a null buffer or a size of 0 or less,
// otherwise as much of the text as fits together with the terminating zero.
void CopyToPluginBuffer(const char* text, char* buffer, int32_t size);
