// TestDecompressPlugin.cpp - an archive-unpacking plug-in that records its calls and unpacks
// nothing.
//
// Class Unzip. getItemSize answers 1234 for the packed and 5678 for the unpacked size; the item
// texts are null; setType answers true for "zip" only.
#include <string>

#include "TestPluginCalls.h"
#include "script/plugins/decompress_interface.h"

namespace {

class CTestDecompress final : public TTestValuePlugin<decompress_interface> {
public:
  CTestDecompress() : TTestValuePlugin("Unzip") {}
  bool open(const char16_t* archive, const char16_t* options) override {
    return Answer(true, "open", archive, options);
  }
  bool close() override { return Answer(true, "close"); }
  bool setTarget(const char16_t* folder) override { return Answer(true, "setTarget", folder); }
  bool getItem(int32_t index) override { return Answer(true, "getItem", index); }
  const char16_t* getItemName() override { return Answer<const char16_t*>(nullptr, "getItemName"); }
  const char16_t* getItemPath() override { return Answer<const char16_t*>(nullptr, "getItemPath"); }
  int32_t getItemSize(bool packed) override { return Answer(packed ? 1234 : 5678, "getItemSize", packed); }
  bool extractItem() override { return Answer(true, "extractItem"); }
  bool extractItemTo(const char16_t* folder) override { return Answer(true, "extractItemTo", folder); }
  bool extractAllFiles() override { return Answer(true, "extractAllFiles"); }
  bool setType(char16_t* type) override { return Answer(std::u16string(type) == u"zip", "setType", type); }
  const char16_t* getLastError() override { return Answer<const char16_t*>(nullptr, "getLastError"); }
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) PDL::DynamicClass* CreateUnzip() { return new CTestDecompress(); }
}
