// TestPluginCalls.h - how the test plug-ins write a call into the shared record.
//
// A call reads "<Class>.<operation>(<arguments>)", the arguments joined by "|": UTF-16 texts as
// UTF-8, 8-bit texts as their bytes, flags as "true" or "false", numbers in decimal, a null text
// as "(null)". A test sees exactly what crossed the boundary.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "TestPluginRecord.h"

inline std::string Narrow(const char16_t* text) {
  std::string narrow;
  if (text == nullptr) return "(null)";
  for (; *text != 0; ++text) {
    const char16_t unit = *text;
    if (unit < 0x80) {
      narrow += static_cast<char>(unit);
    } else if (unit < 0x800) {
      narrow += static_cast<char>(0xC0 | (unit >> 6));
      narrow += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      narrow += static_cast<char>(0xE0 | (unit >> 12));
      narrow += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      narrow += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return narrow;
}

inline std::string CallArgument(const char16_t* text) { return Narrow(text); }
inline std::string CallArgument(const char* text) { return text != nullptr ? text : "(null)"; }
inline std::string CallArgument(bool flag) { return flag ? "true" : "false"; }
inline std::string CallArgument(int32_t number) { return std::to_string(number); }
inline std::string CallArgument(uint32_t number) { return std::to_string(number); }
inline std::string CallArgument(int64_t number) { return std::to_string(number); }

// Records the calls of one test plug-in object under its class name.
class CTestPluginCalls {
public:
  explicit CTestPluginCalls(std::string name) : m_name(std::move(name)) {}

  void Record(const std::string& call) const { TestPluginRecord().calls.push_back(m_name + "." + call); }
  // Records operation(arguments) and answers result.
  template <class R, class... A>
  R Answer(R result, const char* operation, A... arguments) const {
    std::string joined;
    int count = 0;
    ((joined += count++ == 0 ? "" : "|", joined += CallArgument(arguments)), ...);
    Record(std::string(operation) + "(" + joined + ")");
    return result;
  }

  const std::string& Name() const { return m_name; }

private:
  std::string m_name;
};

// A test plug-in object of Interface: its class name, the interface name it answers, and the
// record of its initialisation and deletion.
template <class Interface>
class TTestPlugin : public Interface, protected CTestPluginCalls {
public:
  explicit TTestPlugin(std::string name) : CTestPluginCalls(std::move(name)) {}
  ~TTestPlugin() override { Record("delete"); }

  const char* GetInterfaceName() override { return Interface::kInterfaceName; }
  void initialize() override { Record("initialize"); }
  void reserved3() override { Record("reserved3"); }
};

// The same for an interface with cleanUp, getValue and setValue.
template <class Interface>
class TTestValuePlugin : public TTestPlugin<Interface> {
public:
  using TTestPlugin<Interface>::TTestPlugin;

  void cleanUp() override { this->Answer(0, "cleanUp"); }
  const char16_t* getValue(const char16_t* name) override { return this->Answer(u"value", "getValue", name); }
  const char16_t* setValue(const char16_t* name, const char16_t* value) override {
    return this->Answer(u"set", "setValue", name, value);
  }
};
