// TestCompressPlugin.cpp - an archive-packing plug-in that records its calls and packs nothing.
//
// Class Zip. setType writes its answer over the writable copy it gets ("ZIP!" for "zip"), so a
// test sees that the script's own text stays as it was; it answers true for "zip" only.
#include <string>

#include "TestPluginCalls.h"
#include "script/plugins/compress_interface.h"

namespace {

class CTestCompress final : public TTestValuePlugin<compress_interface> {
public:
  CTestCompress() : TTestValuePlugin("Zip") {}
  bool create(const char16_t* archive, const char16_t* options) override {
    return Answer(true, "create", archive, options);
  }
  bool close() override { return Answer(true, "close"); }
  bool setTarget(const char16_t* folder) override { return Answer(true, "setTarget", folder); }
  bool addFile(const char16_t* file) override { return Answer(true, "addFile", file); }
  bool addFileAs(const char16_t* file, const char16_t* name) override {
    return Answer(true, "addFileAs", file, name);
  }
  bool addFolder(const char16_t* folder, bool recursive) override {
    return Answer(true, "addFolder", folder, recursive);
  }
  bool setType(char16_t* type) override {
    const bool zip = std::u16string(type) == u"zip";
    Answer(0, "setType", type);
    // Within the copy: "zip" and its terminator hold four units.
    if (zip) std::u16string(u"ZIP").copy(type, 3);
    return zip;
  }
  bool setLevel(int32_t level) override { return Answer(true, "setLevel", level); }
  const char16_t* getLastError() override { return Answer<const char16_t*>(nullptr, "getLastError"); }
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) PDL::DynamicClass* CreateZip() { return new CTestCompress(); }
}
