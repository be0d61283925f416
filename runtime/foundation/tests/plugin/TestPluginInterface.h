// TestPluginInterface.h - the interface of the test plug-in library's class Foo.
//
// The library (TestPlugin.cpp) is built by the project and loaded by path in the loader's and
// the host objects' tests. Foo reaches the runtime only through the host objects, by slot, as
// every plug-in does.
#pragma once

#include <cstdint>

#include "foundation/plugins/HostInterfaces.h"

class test_plugin_interface : public PDL::DynamicClass {
public:
  virtual void Initialize() = 0;
  virtual void Reserved3() = 0;
  // How many Foo objects the library had created when it created this one (1 for the first).
  virtual int32_t GetCreationNumber() = 0;
  // Stores the text under the path through a storage object of the host.
  virtual bool WriteThroughHost(quin_interface* host, const char* path, const char* text) = 0;
  // Reads the path's text into the buffer through a storage object of the host.
  virtual bool ReadThroughHost(quin_interface* host, const char* path, char* buffer, int32_t size) = 0;
  // Copies the text of a script value holding the 64-bit number (SetInt64) into the buffer.
  virtual bool Int64TextThroughHost(quin_interface* host, int64_t value, char* buffer, int32_t size) = 0;
};
