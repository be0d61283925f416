// ContainerTestSupport.h - test doubles shared by the container, proxy and tree tests.
//
// A catalogue object that counts its destructions and records the context it was called with, a
// data server that answers from a table, and a capture of the process log into a file of its own.
#pragma once

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/TempFolder.h"

// An object of any type id holding named values; it belongs to no class of the factory's table,
// so the factory can neither create nor copy it.
class CCountedTestObject : public IQNObject {
public:
  CCountedTestObject(int typeId, int* destroyed) : m_typeId(typeId), m_destroyed(destroyed) {}
  ~CCountedTestObject() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  IQNObject* Clone() const override { return new CCountedTestObject(m_typeId, nullptr); }
  int GetTypeId() const override { return m_typeId; }
  CLunexString GetValueText(const CLunexString& name, IFormat*, IQNContext* context) override {
    CVariant value;
    return GetValue(name, value, context) ? value.ToString(-1) : CLunexString();
  }
  bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override {
    lastContext = context;
    lastName = name;
    if (name.IsEmpty()) {
      value.SetObject(this);
      return true;
    }
    auto found = values.find(name);
    if (found == values.end()) return false;
    value = found->second;
    return true;
  }
  bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override {
    lastContext = context;
    lastName = name;
    values[name] = value;
    return true;
  }
  bool SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) override {
    return SetValue(name, CVariant(text), context);
  }
  CVariant GetKeyValue(IQNContext*) override { return values["RAW"]; }
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override {
    CVariant value;
    // A name the object does not answer gives the empty value.
    (void)GetValue(name, value, context);
    return value;
  }
  bool GetValueList(const CLunexString& name, IFormat*, CLunexStringList& list, IQNContext*) override {
    list.Add(name);
    return true;
  }
  void ChangeUnitSystem(const CLunexString& unitSystem) override { lastUnitSystem = unitSystem; }
  int SetProfileUnit(const CLunexString&, const CLunexString&) override { return profileUnitAnswer; }
  bool HasValue(const CLunexString& name) const override { return values.count(name) != 0; }
  bool Execute(const CLunexString& command, IQNContext*) override {
    lastName = command;
    return true;
  }

  std::map<CLunexString, CVariant> values;
  IQNContext* lastContext = nullptr;
  CLunexString lastName;
  CLunexString lastUnitSystem;
  int profileUnitAnswer = 0;

private:
  int m_typeId;
  int* m_destroyed;
};

// Answers class containers and parent classes from tables, counting the parent queries. It owns
// nothing; the containers belong to the test.
class CTableTestDataServer : public IQNPDataServer {
public:
  CQNContainer* FindContainer(const CLunexString& id) override { return Lookup(classes, id); }
  CQNContainer* GetContainer(const CLunexString& id) override { return Lookup(classes, id); }
  CQNContainer* GetParentContainer(const CLunexString& id) override {
    ++parentQueries;
    return Lookup(parents, id);
  }

  std::map<CLunexString, CQNContainer*> classes;
  std::map<CLunexString, CQNContainer*> parents;
  int parentQueries = 0;

private:
  static CQNContainer* Lookup(const std::map<CLunexString, CQNContainer*>& table, const CLunexString& id) {
    auto found = table.find(id);
    return found != table.end() ? found->second : nullptr;
  }
};

// Makes the data server current for one test.
class CCurrentTestDataServer {
public:
  explicit CCurrentTestDataServer(IQNPDataServer* server) : m_previous(GetCurrentDataServer()) {
    SetCurrentDataServer(server);
  }
  ~CCurrentTestDataServer() { SetCurrentDataServer(m_previous); }
  CCurrentTestDataServer(const CCurrentTestDataServer&) = delete;
  CCurrentTestDataServer& operator=(const CCurrentTestDataServer&) = delete;

private:
  IQNPDataServer* m_previous;
};

// Sends the process log into a temporary file while it lives; Text() reads what was written.
class CTestLogCapture {
public:
  CTestLogCapture() {
    QNLogTrace& log = QNLogTrace::GetInstance();
    m_previousFile = log.GetFileName();
    m_wasEnabled = log.IsEnabled();
    m_hadTimeStamps = log.GetTimeStampMode();
    log.Disable();
    log.SetFileName(m_file.c_str());
    log.SetTimeStampMode(false);
    log.Enable();
  }
  ~CTestLogCapture() {
    QNLogTrace& log = QNLogTrace::GetInstance();
    log.Disable();
    log.SetFileName(m_previousFile);
    log.SetTimeStampMode(m_hadTimeStamps);
    if (m_wasEnabled) log.Enable();
  }
  CTestLogCapture(const CTestLogCapture&) = delete;
  CTestLogCapture& operator=(const CTestLogCapture&) = delete;

  std::string Text() const {
    QNLogTrace::GetInstance().Flush();
    std::ifstream file(m_file, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

private:
  CTempFolder m_folder{"catalogue-log"};
  std::string m_file = m_folder.PathOf("log.txt");
  CLunexString m_previousFile;
  bool m_wasEnabled = false;
  bool m_hadTimeStamps = true;
};
