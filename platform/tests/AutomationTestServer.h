// AutomationTestServer.h - the interface of the small in-process server the class-registry tests load.
//
// The server is a shared library of its own with its own copy of the automation layer, so the
// tests see what a program sees of libcorvane.so: creation through the registration store and
// dlopen, error information set in the server's copy, and the registration settings the
// program made.
#pragma once

#include "platform/automation/Automation.h"

inline constexpr CLSID kTestCounterClassId = GuidFromLiteral("{6E0F3C1A-52B4-4D8E-9A7C-3B2D1E0F4A59}");
inline constexpr const char* kTestCounterProgId = "MekastoTest.Counter";
// The object error the counter's Fail method returns.
inline constexpr HRESULT kTestCounterFailure = kObjectErrorBase + 77;

class ITestCounter : public IDispatch {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{0B8E2F6D-7C41-4A93-B5E0-19D2C7A6F830}");

  // Adds one to the object's count and gives the new count.
  virtual HRESULT Increment(int32_t* count) = 0;
  // Fails with kTestCounterFailure, source "TestCounter.Fail", description "deliberate failure".
  virtual HRESULT Fail() = 0;
  // What the server's copy of the layer sees: its module count, whether registration writes are
  // redirected to the user part, and the machine registration file (a new BSTR).
  virtual HRESULT GetModuleCount(uint32_t* count) = 0;
  virtual HRESULT IsRedirected(bool* redirected) = 0;
  virtual HRESULT GetMachineFile(BSTR* path) = 0;

protected:
  ~ITestCounter() = default;
};
