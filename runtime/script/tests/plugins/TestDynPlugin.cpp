// TestDynPlugin.cpp - a dynamic plug-in that records its calls and declares methods by class.
//
// Dyn declares m (1 argument: ten times it), pair (2 arguments, and 0), two (2 arguments), same (true, result
// left alone), no (false after writing the result), make (a Child object through the host's script
// object) and stray (an object offered to a class that takes none); MetaDyn declares "meta get" (the member
// name, prefixed); SilentDyn declares nothing. Every object touches its root when deleted, so a root freed
// before it shows.
#include <string>

#include "TestPluginRecord.h"
#include "foundation/plugins/HostInterfaces.h"
#include "script/plugins/dynamic_interface.h"

namespace {

class CTestDyn : public dynamic_interface {
public:
  explicit CTestDyn(const char* name) : m_name(name) {}
  ~CTestDyn() override {
    Record("delete");
    if (m_host != nullptr) (void)m_host->GetVersion();
  }

  const char* GetInterfaceName() override { return kInterfaceName; }
  void initialize() override { Record("initialize"); }
  void reserved3() override {}
  void reserved4() override {}
  void reserved5() override {}
  void reserved6() override {}
  void reserved7() override {}
  void reserved8() override {}
  void setHost(quin_interface* host) override {
    Record(host != nullptr ? "setHost" : "setHost(null)");
    m_host = host;
  }
  void onAttach() override {
    Record("onAttach");
    if (m_host == nullptr) return;
    if (m_name == "Dyn" || m_name == "Child") {
      (void)m_host->AddMethod("m", 1);
      (void)m_host->AddMethod("pair", 2);
      (void)m_host->AddMethod("pair", 0);
      (void)m_host->AddMethod("two", 2);
      (void)m_host->AddMethod("same", 0);
      (void)m_host->AddMethod("no", 0);
      (void)m_host->AddMethod("make", 0);
      (void)m_host->AddMethod("stray", 0);
    } else if (m_name == "MetaDyn") {
      (void)m_host->AddMethod("meta get", -1);
    }
  }
  void onReady() override { Record("onReady"); }

  bool invoke(int32_t nameKey, number_interface* result, number_interface* arguments) override {
    orbisk_interface* script = m_host->CreateScript();
    const std::string name = script->KeyName(nameKey);
    std::string list;
    const int32_t count = arguments->MemberCount();
    for (int32_t i = 0; i < count; ++i) {
      number_interface* element = arguments->GetMember(i);
      if (i > 0) list += ',';
      list += element != nullptr ? element->GetText() : "?";
      delete element;
    }
    Record("invoke(" + name + "|" + list + ")");
    bool answered = true;
    if (name == "m") {
      number_interface* first = arguments->GetMember(0);
      result->SetInt(first->ToInt() * 10);
      delete first;
    } else if (name == "pair" || name == "two") {
      result->AssignText((name + std::to_string(count)).c_str());
    } else if (name == "no") {
      result->SetInt(99);
      answered = false;
    } else if (name == "make") {
      number_interface* child = script->NewObject(script->InternKey("dyn_plugin"), new CTestDyn("Child"));
      if (child != nullptr) result->Assign(child);
      delete child;
    } else if (name == "stray") {
      // A class that takes no plug-in object leaves it to its maker.
      auto* stray = new CTestDyn("Stray");
      number_interface* made = script->NewObject(script->InternKey("Array"), stray);
      if (made == nullptr) delete stray;
      result->SetBool(made != nullptr);
      delete made;
    } else if (name == "meta get") {
      number_interface* member = arguments->GetMember(0);
      result->AssignText(("meta:" + std::string(member != nullptr ? member->GetText() : "?")).c_str());
      delete member;
    }
    delete script;
    return answered;
  }

private:
  void Record(const std::string& call) { TestPluginRecord().calls.push_back(m_name + "." + call); }

  std::string m_name;
  quin_interface* m_host = nullptr;
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) PDL::DynamicClass* CreateDyn() { return new CTestDyn("Dyn"); }
__attribute__((visibility("default"))) PDL::DynamicClass* CreateMetaDyn() { return new CTestDyn("MetaDyn"); }
__attribute__((visibility("default"))) PDL::DynamicClass* CreateSilentDyn() {
  return new CTestDyn("SilentDyn");
}
}
