// TestMailPlugin.cpp - an e-mail plug-in that records its calls and sends nothing.
//
// Classes: Mail (and libtestmail, the name the settings form gives without "LIBCLASS"), NullMail
// whose creator answers null, OtherMail that names another interface, ThrowingMail whose
// initialize throws. openSmtp records its four texts as UTF-8 so a test sees what arrived; the
// texts are kept nowhere else.
#include <stdexcept>
#include <string>

#include "TestPluginCalls.h"
#include "script/plugins/email_interface.h"

namespace {

// Plays an e-mail plug-in under several class names, with the name given to the constructor
// choosing the record prefix and, for ThrowingMail, the failure in initialize. Each operation
// writes its line before it answers or throws, so failed calls are recorded too. The only state
// that calls change is one text, set by setValue and read by getValue; opening and closing leave
// no trace beyond the record. The exported creators make the variants, and a static counter tracks
// the library's loading and unloading.
class CTestMail : public email_interface {
public:
  // interfaceName is kept as a pointer, not copied, so it must outlive the object; a string
  // literal does.
  explicit CTestMail(const char* name, const char* interfaceName = kInterfaceName)
      : m_name(name), m_interfaceName(interfaceName) {}
  ~CTestMail() override { Record("delete"); }

  const char* GetInterfaceName() override { return m_interfaceName; }
  void initialize() override {
    Record("initialize");
    // The object is fully constructed by now, so it still has to be deleted after the exception,
    // which then adds "ThrowingMail.delete".
    if (m_name == "ThrowingMail") throw std::runtime_error("initialize failed");
  }
  void reserved3() override { Record("reserved3"); }
  void cleanUp() override { Record("cleanUp"); }
  const char16_t* getValue(const char16_t* name) override {
    Record("getValue(" + Narrow(name) + ")");
    // One text serves all names: after setValue for a, getValue for b answers the same text. The
    // pointer leads into m_value and holds only until the next setValue or the deletion.
    return m_value.c_str();
  }
  const char16_t* setValue(const char16_t* name, const char16_t* value) override {
    Record("setValue(" + Narrow(name) + "|" + Narrow(value) + ")");
    m_value = value;
    // The answer is a fixed text, neither the old value nor the new one.
    return u"set";
  }
  bool openMapi(const char16_t* a, const char16_t* b, const char16_t* c) override {
    Record("openMapi(" + Narrow(a) + "|" + Narrow(b) + "|" + Narrow(c) + ")");
    return true;
  }
  bool openSmtp(const char16_t* a, const char16_t* b, const char16_t* c, const char16_t* d) override {
    Record("openSmtp(" + Narrow(a) + "|" + Narrow(b) + "|" + Narrow(c) + "|" + Narrow(d) + ")");
    return true;
  }
  bool openHttp(const char16_t* a, const char16_t* b, const char16_t* c, const char16_t* d) override {
    Record("openHttp(" + Narrow(a) + "|" + Narrow(b) + "|" + Narrow(c) + "|" + Narrow(d) + ")");
    return false;
  }
  void close() override { Record("close"); }
  // Answers true even before an open call or after close.
  bool isOpen() override { return Answer("isOpen"); }
  bool newMail() override { return Answer("newMail"); }
  bool sendMail() override {
    Record("sendMail");
    throw std::runtime_error("no transport in tests");
  }
  bool setFrom(const char16_t* text) override { return Answer("setFrom", text); }
  bool setReplyTo(const char16_t* text) override { return Answer("setReplyTo", text); }
  bool addTo(const char16_t* text) override { return Answer("addTo", text); }
  bool addCC(const char16_t* text) override { return Answer("addCC", text); }
  bool addBCC(const char16_t* text) override { return Answer("addBCC", text); }
  bool setSubject(const char16_t* text) override { return Answer("setSubject", text); }
  bool setText(const char16_t* text) override { return Answer("setText", text); }
  bool setHtml(const char16_t* text) override { return Answer("setHtml", text); }
  bool addAttachment(const char16_t* text) override { return Answer("addAttachment", text); }
  const char16_t* getLastError() override {
    Record("getLastError");
    return nullptr;
  }

private:
  void Record(const std::string& call) { TestPluginRecord().calls.push_back(m_name + "." + call); }
  bool Answer(const char* operation, const char16_t* text = nullptr) {
    // Without a text the line has no parentheses, so setFrom with null reads "Mail.setFrom", while
    // an empty text reads "Mail.setFrom()".
    Record(text != nullptr ? std::string(operation) + "(" + Narrow(text) + ")" : std::string(operation));
    return true;
  }

  std::string m_name;
  const char* m_interfaceName;
  std::u16string m_value = u"empty";
};

// The static object's constructor runs when the library is loaded and its destructor when it is
// unloaded or the process exits. Loading a library that is still loaded runs neither again.
struct CLoadCounter {
  CLoadCounter() { ++TestPluginRecord().loads; }
  ~CLoadCounter() { ++TestPluginRecord().unloads; }
} g_loadCounter;

}  // namespace

extern "C" {
__attribute__((visibility("default"))) PDL::DynamicClass* CreateMail() { return new CTestMail("Mail"); }
__attribute__((visibility("default"))) PDL::DynamicClass* Createlibtestmail() {
  return new CTestMail("libtestmail");
}
// No object is made, so this creator adds no line to the record.
__attribute__((visibility("default"))) PDL::DynamicClass* CreateNullMail() { return nullptr; }
__attribute__((visibility("default"))) PDL::DynamicClass* CreateOtherMail() {
  // Only the reported name differs; the object is still an email_interface, so the name must be
  // checked before any cast to the interface it claims.
  return new CTestMail("OtherMail", "ftp_interface");
}
__attribute__((visibility("default"))) PDL::DynamicClass* CreateThrowingMail() {
  return new CTestMail("ThrowingMail");
}
}
