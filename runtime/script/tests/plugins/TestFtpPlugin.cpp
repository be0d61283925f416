// TestFtpPlugin.cpp - an FTP plug-in that records its calls and opens no connection.
//
// Class Ftp. getFileMTime answers 2^53 + 1, which no double holds; getFileSize 4096; the
// reserved operation records its call so a test sees that no method reaches it.
#include "TestPluginCalls.h"
#include "script/plugins/ftp_interface.h"

namespace {

// Answers FTP operations with fixed values: the operations hand their arguments to Answer, which
// adds one line to the shared record and returns the value it was given. No state links the calls,
// so isConnected answers true before open and after close alike. The lines for initialize,
// cleanUp, getValue, setValue and deletion come from the base templates. CreateFtp makes the
// object, and its calls can then be read back from the record in the order they came.
class CTestFtp final : public TTestValuePlugin<ftp_interface> {
public:
  CTestFtp() : TTestValuePlugin("Ftp") {}
  bool open(const char16_t* host, const char16_t* user, const char16_t* password) override {
    return Answer(true, "open", host, user, password);
  }
  bool openEx(const char16_t* host, int32_t port, const char16_t* user, const char16_t* password,
              const char16_t* account) override {
    // The port is written in decimal between the texts: host h, port 21, user u, password p and a
    // null account give "Ftp.openEx(h|21|u|p|(null))".
    return Answer(true, "openEx", host, port, user, password, account);
  }
  bool close() override { return Answer(true, "close"); }
  bool setFirewall(const char16_t* host, int32_t port, const char16_t* user, const char16_t* password,
                   const char16_t* type) override {
    return Answer(true, "setFirewall", host, port, user, password, type);
  }
  // Answer has to be given a value to return, so the void operations pass 0 and drop it. The line
  // still has its empty parentheses: "Ftp.disableFirewall()".
  void disableFirewall() override { Answer(0, "disableFirewall"); }
  bool isConnected() override { return Answer(true, "isConnected"); }
  bool isTransferringData() override { return Answer(false, "isTransferringData"); }
  void setResumeMode(bool resume) override { Answer(0, "setResumeMode", resume); }
  void setPassiveMode(bool passive) override { Answer(0, "setPassiveMode", passive); }
  void setBinaryMode(bool binary) override { Answer(0, "setBinaryMode", binary); }
  const char16_t* getDirList() override { return Answer(u"a.txt b.txt", "getDirList"); }
  const char16_t* getNameList() override { return Answer<const char16_t*>(nullptr, "getNameList"); }
  bool downloadFile(const char16_t* remote, const char16_t* local) override {
    return Answer(true, "downloadFile", remote, local);
  }
  bool uploadFile(const char16_t* local, const char16_t* remote) override {
    // The local path comes first here but second in downloadFile; the record keeps the parameter
    // order, so swapped paths show up.
    return Answer(true, "uploadFile", local, remote);
  }
  bool renameFile(const char16_t* from, const char16_t* to) override {
    return Answer(true, "renameFile", from, to);
  }
  bool deleteFile(const char16_t* file) override { return Answer(true, "deleteFile", file); }
  bool deleteDir(const char16_t* folder) override { return Answer(true, "deleteDir", folder); }
  bool makeDir(const char16_t* folder) override { return Answer(true, "makeDir", folder); }
  bool changeToParent() override { return Answer(true, "changeToParent"); }
  bool changeDir(const char16_t* folder) override { return Answer(true, "changeDir", folder); }
  const char16_t* getDir() override { return Answer(u"/pub", "getDir"); }
  bool siteParam(const char16_t* parameter) override { return Answer(true, "siteParam", parameter); }
  bool getStatus(const char16_t* path) override { return Answer(true, "getStatus", path); }
  bool getSystem() override { return Answer(true, "getSystem"); }
  bool reinitialize() override { return Answer(true, "reinitialize"); }
  bool restart(int32_t offset) override { return Answer(true, "restart", offset); }
  bool abort() override { return Answer(true, "abort"); }
  int32_t getFileSize(const char16_t* file) override { return Answer(4096, "getFileSize", file); }
  int64_t getFileMTime(const char16_t* file) override {
    // The shift needs the 64-bit operand, as 1 << 53 would overflow an int. The answer is
    // 9007199254740993; a detour through double would make it 9007199254740992.
    return Answer((int64_t{1} << 53) + 1, "getFileMTime", file);
  }
  // Record adds no parentheses, so the line is "Ftp.reserved36", unlike those written by Answer.
  void reserved36() override { Record("reserved36"); }
  bool setTransferMode(const char16_t* mode) override { return Answer(true, "setTransferMode", mode); }
  const char16_t* getResponse() override { return Answer(u"226 done", "getResponse"); }
  const char16_t* getLastError() override { return Answer<const char16_t*>(nullptr, "getLastError"); }
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) PDL::DynamicClass* CreateFtp() { return new CTestFtp(); }
}
