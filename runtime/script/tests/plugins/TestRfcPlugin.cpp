// TestRfcPlugin.cpp - a remote-function-call plug-in that records its calls and reaches no
// remote system.
//
// Class Rfc. execFunctionCall answers the status 42; the system information and the error text
// are null.
#include "TestPluginCalls.h"
#include "script/plugins/qnsaprfc_interface.h"

namespace {

// Answers remote-function-call operations with fixed values and writes each call to the shared
// record through Answer. Parameters and table files are recorded but not stored, so no call
// depends on an earlier one. The base adds the lines for initialize, reserved3 and deletion;
// cleanUp is defined here because this base, unlike TTestValuePlugin, has none.
class CTestRfc final : public TTestPlugin<qnsaprfc_interface> {
public:
  CTestRfc() : TTestPlugin("Rfc") {}
  bool open(const char16_t* connection) override { return Answer(true, "open", connection); }
  bool close() override { return Answer(true, "close"); }
  bool isOpen() override { return Answer(true, "isOpen"); }
  void cleanUp() override { Answer(0, "cleanUp"); }
  bool initFunctionCall(const char16_t* function) override {
    return Answer(true, "initFunctionCall", function);
  }
  int32_t execFunctionCall() override { return Answer(42, "execFunctionCall"); }
  bool addExportParam(const char16_t* name, const char16_t* value) override {
    return Answer(true, "addExportParam", name, value);
  }
  bool addImportParam(const char16_t* name, const char16_t* value, uint32_t length) override {
    // The length goes through the unsigned overload, so 4294967295 is recorded as that number and
    // not as -1.
    return Answer(true, "addImportParam", name, value, length);
  }
  const char16_t* getExportParam(const char16_t* name) override {
    // Any name gets this text, even one never added. getImportParam answers a different text, so a
    // mix-up of the two shows in the result.
    return Answer(u"exported", "getExportParam", name);
  }
  const char16_t* getImportParam(const char16_t* name) override {
    return Answer(u"imported", "getImportParam", name);
  }
  bool addExportTableFile(const char16_t* name, int32_t rowLength, const char16_t* file) override {
    // The row length stands between the two texts: name T, length 80 and file f give
    // "Rfc.addExportTableFile(T|80|f)".
    return Answer(true, "addExportTableFile", name, rowLength, file);
  }
  bool addImportTableFile(const char16_t* name, int32_t rowLength, const char16_t* file) override {
    return Answer(true, "addImportTableFile", name, rowLength, file);
  }
  void setWriteFilemode(const char16_t* mode) override { Answer(0, "setWriteFilemode", mode); }
  void setReadFilemode(const char16_t* mode) override { Answer(0, "setReadFilemode", mode); }
  const char16_t* getSAPInfo() override { return Answer<const char16_t*>(nullptr, "getSAPInfo"); }
  const char16_t* getLastErrorTxt() override { return Answer<const char16_t*>(nullptr, "getLastErrorTxt"); }
};

}  // namespace

extern "C" {
// C linkage and default visibility let the creator be looked up by its plain name in the loaded
// library.
__attribute__((visibility("default"))) PDL::DynamicClass* CreateRfc() { return new CTestRfc(); }
}
