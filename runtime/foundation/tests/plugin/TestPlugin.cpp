// TestPlugin.cpp - a plug-in library with one class, Foo, for the loader and host-object tests.
#include <cstring>

#include "foundation/tests/plugin/TestPluginInterface.h"

namespace {

// Gives host tests a plug-in object whose work goes through the host interface passed to it. The
// exported CreateFoo makes a Foo, and the test then calls its methods through
// test_plugin_interface. Each host method asks the host for a fresh storage or script object, uses
// it once and deletes it before returning. The counter is shared by the library's Foo objects and
// numbers them in order of creation.
int g_createdFooCount = 0;

// Cuts text to size - 1 bytes and ends it with NUL: "12345" with size 4 becomes "123". A null text
// gives an empty string.
void CopyToBuffer(const char* text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  std::strncpy(buffer, text != nullptr ? text : "", static_cast<size_t>(size - 1));
  buffer[size - 1] = '\0';
}

class Foo final : public test_plugin_interface {
public:
  Foo() : m_creationNumber(++g_createdFooCount) {}
  const char* GetInterfaceName() override { return "test_plugin_interface"; }
  void Initialize() override {}
  void Reserved3() override {}
  int32_t GetCreationNumber() override { return m_creationNumber; }

  bool WriteThroughHost(quin_interface* host, const char* path, const char* text) override {
    qnstorage_interface* storage = host->CreateStorage();
    if (storage == nullptr) return false;
    const bool written = storage->SetString(path, text);
    delete storage;
    return written;
  }

  bool ReadThroughHost(quin_interface* host, const char* path, char* buffer, int32_t size) override {
    qnstorage_interface* storage = host->CreateStorage();
    if (storage == nullptr) return false;
    const bool found = storage->GetString(path, buffer, size);
    delete storage;
    return found;
  }

  bool Int64TextThroughHost(quin_interface* host, int64_t value, char* buffer, int32_t size) override {
    orbisk_interface* script = host->CreateScript();
    if (script == nullptr) return false;
    number_interface* number = script->NewValue();
    if (number != nullptr) {
      number->SetInt64(value);
      // The text is copied out before number is deleted, so the result does not depend on how long
      // GetText's pointer stays valid.
      CopyToBuffer(number->GetText(), buffer, size);
      delete number;
    }
    delete script;
    return number != nullptr;
  }

private:
  int32_t m_creationNumber;
};

}  // namespace

// The unmangled, exported name lets a loader find the function by the plain name CreateFoo. The
// library keeps no pointer to the new object.
extern "C" __attribute__((visibility("default"))) PDL::DynamicClass* CreateFoo() { return new Foo(); }
